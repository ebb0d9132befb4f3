#pragma once

#include <string>

/// The game's fixed web pages; each maps to one address of the deployment settings.
enum WebLauncherType {
    WEB_LAUNCHER_STORE = 0,
    WEB_LAUNCHER_SITE = 1,
    WEB_LAUNCHER_SITE_2 = 2,
    WEB_LAUNCHER_OTHER_FENNARU = 3,
    WEB_LAUNCHER_OTHER_PELGRUM = 4,
    WEB_LAUNCHER_OTHER_ORBETTA = 5,
    WEB_LAUNCHER_OTHER_SHUMVEL = 6,
    WEB_LAUNCHER_FAN_SUPPORT = 7,
};

class WebLauncherManager {
public:
    /// Opens the page of `type`; any value outside 0..7 opens the store page.
    static void show(WebLauncherType type);
    /// The address `show` opens for `type`.
    static std::string addressFor(WebLauncherType type);
};

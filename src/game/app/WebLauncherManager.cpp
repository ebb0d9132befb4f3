/*
 * Looks up a page's address in the deployment settings and has WebLauncher open it.
 */
#include "game/app/WebLauncherManager.h"

#include "game/app/WebLauncher.h"
#include "game/host/HostServices.h"

std::string WebLauncherManager::addressFor(WebLauncherType type) {
    const auto& pages = HostServices::getInstance()->settings().webPages;
    int index = static_cast<int>(type);
    // A list shorter than the enum also falls back to the store page, so that entry must exist.
    if (index < 0 || index >= static_cast<int>(pages.size())) {
        index = WEB_LAUNCHER_STORE;
    }
    return pages[index];
}

void WebLauncherManager::show(WebLauncherType type) {
    WebLauncher::show(addressFor(type).c_str());
}

#pragma once

#include "engine/host/DesktopJavaBridge.h"
#include "game/host/DeploymentSettings.h"

#include <functional>
#include <string>
#include <vector>

/// The host activity's methods on a desktop, installed as handlers of a engine::DesktopJavaBridge: game
/// services (login, sign-in state and the scores view from the settings, posts recorded), analytics,
/// sharing, web pages, the app version and the network status. Everything is recorded in the
/// bridge's journal; nothing leaves the machine. The network check stays "method missing" (so false)
/// unless the settings say the desktop is online. Main thread only.
class RecordingHost {
public:
    /// Starts a program from an argument vector (never a shell); true when it started.
    using BrowserLauncher = std::function<bool(const std::vector<std::string>& argv)>;

    RecordingHost(engine::DesktopJavaBridge& bridge, const DeploymentSettings& settings);

    /// Replaces how a browser is started (tests); the default spawns "xdg-open <address>".
    void setBrowserLauncher(BrowserLauncher launcher) { launcher_ = std::move(launcher); }
    /// When set, each share post is also appended to this file for inspection ("" turns it off).
    void setShareNotesFile(const std::string& path) { shareNotesFile_ = path; }
    /// The addresses asked for through showWeb, in order.
    const std::vector<std::string>& pagesShown() const { return pagesShown_; }
    /// True when showWeb would open a browser for `url`: switched on, and the address is one of the
    /// settings' pages or share links.
    bool mayOpenInBrowser(const std::string& url) const;

    /// The version text the host reports: the build's project version.
    static const char* appVersion();

private:
    void install();
    void noteShare(const std::vector<engine::JavaArg>& args);

    engine::DesktopJavaBridge& bridge_;
    DeploymentSettings settings_;
    BrowserLauncher launcher_;
    std::string shareNotesFile_;
    std::vector<std::string> pagesShown_;
};

/*
 * Plays the host activity on a desktop: install puts a handler on the bridge for each Java method,
 * and the answers come from the deployment settings. Shares may also be appended to a notes file,
 * and web pages are listed and, if the settings permit, opened through a replaceable launcher. The
 * launcher's default spawns the program directly and leaves a detached thread to wait for it.
 */
#include "game/host/RecordingHost.h"

#include "engine/core/Log.h"
#include "game/host/JavaMethods.h"

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves it to the program to declare environ; it is passed on so that the child inherits
// this process's environment.
extern char** environ;

#ifndef FENNARU_APP_VERSION
#define FENNARU_APP_VERSION "0.0.0"
#endif

namespace {

constexpr const char* kTag = "host";
using Answer = engine::DesktopJavaBridge::Answer;

// argv must hold at least the program name, because args[0] is both looked up on the PATH and
// logged on failure.
bool spawnWithoutShell(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // posix_spawnp takes non-const pointers. They point into the strings of argv, which live
        // until the call has returned.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // The argument array must end with a null pointer, or the spawn would read past its end.
    args.push_back(nullptr);
    pid_t child = 0;
    // The error number is the return value itself, with 0 for success; errno is not the place to
    // look.
    int result = posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
    if (result != 0) {
        ENGINE_LOG_WARN(kTag, "could not start %s", args[0]);
        return false;
    }
    // Reap the child when it exits, so no zombie is left behind.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    // True says only that the child was started, not that a page was opened; its exit status is
    // discarded.
    return true;
}

} // namespace

const char* RecordingHost::appVersion() {
    return FENNARU_APP_VERSION;
}

// The launcher is set before the handlers are installed. They capture this, so the object must not
// move and must outlive calls through the bridge.
RecordingHost::RecordingHost(engine::DesktopJavaBridge& bridge, const DeploymentSettings& settings)
    : bridge_(bridge), settings_(settings), launcher_(&spawnWithoutShell) {
    install();
}

bool RecordingHost::mayOpenInBrowser(const std::string& url) const {
    if (!settings_.desktopOpenBrowser || url.empty()) {
        return false;
    }
    const auto& pages = settings_.webPages;
    // The whole address must match: an added query or trailing slash makes it a different string
    // and is refused.
    return std::find(pages.begin(), pages.end(), url) != pages.end() || url == settings_.shareLinkIosJapan ||
           url == settings_.shareLinkIosOther || url == settings_.shareLinkAndroid;
}

void RecordingHost::noteShare(const std::vector<engine::JavaArg>& args) {
    if (shareNotesFile_.empty()) {
        return;
    }
    std::FILE* file = std::fopen(shareNotesFile_.c_str(), "a");
    if (!file) {
        ENGINE_LOG_WARN(kTag, "cannot write the share note %s", shareNotesFile_.c_str());
        return;
    }
    std::string line;
    for (const engine::JavaArg& arg : args) {
        // Arguments are joined by tabs, one share per line: "hi" and "a.png" become "hi", a tab,
        // "a.png" and a newline.
        line += (line.empty() ? "" : "\t") + engine::DesktopJavaBridge::argumentText(arg);
    }
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void RecordingHost::install() {
    namespace m = java_methods;
    const std::string& host = settings_.hostActivityClass;
    auto set = [&](const engine::JavaMethod& method, engine::DesktopJavaBridge::Handler handler) {
        bridge_.setHandler(host, method.name, method.signature, std::move(handler));
    };
    // An empty answer is enough for methods whose result the game does not use.
    auto record = [](const std::vector<engine::JavaArg>&) { return Answer{}; };

    // Game services: the journal holds the posts.
    set(m::kLogin, record);
    set(m::kIsSignIn, [signedIn = settings_.desktopSignedIn](const auto&) { return Answer{signedIn, ""}; });
    set(m::kShowScores, [answer = settings_.desktopScoresAnswer](const auto&) { return Answer{answer, ""}; });
    set(m::kPostAchievement, record);
    set(m::kPostScore, record);
    // Analytics.
    set(m::kSendScreen, record);
    set(m::kSendEvent, record);
    // App version.
    set(m::kGetAppVersion, [](const auto&) { return Answer{false, appVersion()}; });
    // Sharing: recorded (and noted in a file when asked); no network.
    set(m::kPostWithImage, [this](const auto& args) {
        noteShare(args);
        return Answer{};
    });
    set(m::kPostWithImageSize, [this](const auto& args) {
        noteShare(args);
        return Answer{};
    });
    // Web pages.
    set(m::kShowWeb, [this](const std::vector<engine::JavaArg>& args) {
        std::string url = args.empty() ? std::string() : engine::DesktopJavaBridge::argumentText(args[0]);
        // Noted before the check below, so the list also holds addresses that no browser is opened
        // for.
        pagesShown_.push_back(url);
        // setBrowserLauncher may have installed an empty function, and calling that would throw.
        if (mayOpenInBrowser(url) && launcher_) {
            launcher_({"xdg-open", url});
        }
        return Answer{};
    });
    // Network status: left missing unless the desktop is said to be online.
    if (settings_.desktopNetworkOnline) {
        set(m::kIsNetworkConected, [](const auto&) { return Answer{true, ""}; });
    }
}

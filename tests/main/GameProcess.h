#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// How a GameProcess starts.
struct GameProcessOptions {
    /// The folder the game starts in ("" = the test's own).
    std::filesystem::path workingFolder;
    /// When the tests run as root, start the game as the unprivileged user "nobody": root reads and
    /// writes every file whatever its mode, so an unreadable save or a read-only folder means
    /// something only to a player.
    bool withoutRoot = false;
};

/// One run of the game binary with its standard output and error sent to files in `folder`.
class GameProcess {
public:
    using Options = GameProcessOptions;
    /// The exit code of a child that could not start the way its Options ask.
    static constexpr int kCannotStartThatWay = 125;

    GameProcess(const std::filesystem::path& folder, std::vector<std::string> args,
                const Options& options = {})
        : folder_(folder) {
        args.insert(args.begin(), FENNARU_GAME_BINARY);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::string out = (folder_ / "stdout.txt").string();
        std::string err = (folder_ / "stderr.txt").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen(out.c_str(), "w", stdout);
            std::freopen(err.c_str(), "w", stderr);
            if (!startAs(options)) {
                std::_Exit(kCannotStartThatWay);
            }
            ::execv(argv[0], argv.data());
            // A game the unprivileged user cannot reach (a build under a private folder) cannot be
            // started that way either; anything else is a real failure to start.
            std::_Exit(options.withoutRoot && ::getuid() != 0 ? kCannotStartThatWay : 127);
        }
    }

    /// The exit code, or -1 (and the process killed) when it has not ended within `timeout`.
    int wait(std::chrono::seconds timeout = std::chrono::seconds(60)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        return -1;
    }

    void signal(int number) { ::kill(pid_, number); }
    std::string out() const { return readFile(folder_ / "stdout.txt"); }
    std::string err() const { return readFile(folder_ / "stderr.txt"); }

private:
    static bool startAs(const Options& options) {
        constexpr uid_t kNobody = 65534;
        if (options.withoutRoot && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            return false;
        }
        return options.workingFolder.empty() || ::chdir(options.workingFolder.c_str()) == 0;
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
};

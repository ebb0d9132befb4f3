#pragma once

#include <csignal>
#include <poll.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

/// A second process writing a database file, as another copy of the game or a tool would.
///
/// The child opens `path` read-write, runs `sql` (a transaction it leaves open holds its lock), tells
/// the test, then waits: `holdMs` milliseconds (-1: until the test lets it go) before it commits and
/// exits. kill() ends it with SIGKILL in the middle of its transaction, as kill -9 or a power cut would.
class WriterProcess {
public:
    WriterProcess(const std::string& path, const std::string& sql, int holdMs = -1) {
        int toChild[2];
        int toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            runChild(path, sql, holdMs, toChild[0], toParent[1]);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        release_ = toChild[1];
        char answer = 0;
        ready_ = pid_ > 0 && ::read(toParent[0], &answer, 1) == 1 && answer == 'r';
        ::close(toParent[0]);
    }
    ~WriterProcess() { kill(); }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    /// True once the child ran `sql` successfully.
    bool ready() const { return ready_; }

    /// Ends the child at once, its transaction unfinished.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        closeRelease();
    }

    /// Lets the child commit and waits for it to exit.
    void finish() {
        closeRelease();
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    [[noreturn]] static void runChild(const std::string& path, const std::string& sql, int holdMs,
                                      int release, int report) {
        sqlite3* db = nullptr;
        const bool ran = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        const char answer = ran ? 'r' : 'f';
        (void)!::write(report, &answer, 1);
        pollfd waitFor{release, POLLIN, 0};
        ::poll(&waitFor, 1, holdMs);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(0);
    }

    void closeRelease() {
        if (release_ >= 0) {
            ::close(release_);
            release_ = -1;
        }
    }

    pid_t pid_ = -1;
    int release_ = -1;
    bool ready_ = false;
};

#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// One call that reached a stand-in: where it went, which method, its arguments as text, and whether
/// anything answered it (false: "method not found").
struct HostCall {
    std::string target; ///< Java class path, or "store" for the store plugin
    std::string method;
    std::string signature;
    std::vector<std::string> args;
    bool found = false;
};

/// Every stand-in call in order, for tests and the run's dump; optionally mirrored, one line a call,
/// to a log file. Appends are O(1). Safe from any thread.
class HostJournal {
public:
    void append(HostCall call);
    std::vector<HostCall> calls() const;
    /// The calls to one method name, in order.
    std::vector<HostCall> callsTo(const std::string& method) const;
    size_t size() const;
    void clear();
    /// Mirror later calls to this file (appending); "" stops. False when it cannot be opened.
    bool setMirrorFile(const std::string& path);
    ~HostJournal();

    /// One line: "target.method(signature) [arg, arg]".
    static std::string describe(const HostCall& call);

private:
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
    std::FILE* mirror_ = nullptr;
};

} // namespace engine

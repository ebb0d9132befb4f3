/*
 * Keeps calls in a vector and, while a mirror file is open, writes each new one there too, with a
 * single mutex over both so that file and vector keep the same order.
 */
#include "engine/host/HostJournal.h"

#include <cstdio>

namespace engine {

HostJournal::~HostJournal() {
    setMirrorFile("");
}

// Takes no lock, so append can call it while holding the mutex, which is not recursive.
std::string HostJournal::describe(const HostCall& call) {
    std::string line = call.target + "." + call.method + call.signature + " [";
    for (size_t i = 0; i < call.args.size(); ++i) {
        line += (i ? ", " : "") + call.args[i];
    }
    line += call.found ? "]" : "] (not found)";
    return line;
}

void HostJournal::append(HostCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The line is built before the move below empties call, and flushed so that it does not wait
    // in the buffer.
    if (mirror_) {
        std::string line = describe(call) + "\n";
        std::fwrite(line.data(), 1, line.size(), mirror_);
        std::fflush(mirror_);
    }
    calls_.push_back(std::move(call));
}

std::vector<HostCall> HostJournal::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returned as a copy, so the caller can read it after the lock is gone.
    return calls_;
}

std::vector<HostCall> HostJournal::callsTo(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HostCall> out;
    for (const HostCall& call : calls_) {
        if (call.method == method) {
            out.push_back(call);
        }
    }
    return out;
}

size_t HostJournal::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

void HostJournal::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

bool HostJournal::setMirrorFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old file is closed before the new one is opened, so a failed open leaves mirroring off.
    if (mirror_) {
        std::fclose(mirror_);
        mirror_ = nullptr;
    }
    if (path.empty()) {
        return true;
    }
    mirror_ = std::fopen(path.c_str(), "a");
    return mirror_ != nullptr;
}

} // namespace engine

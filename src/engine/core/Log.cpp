/*
 * Turns printf-style calls into whole text lines for standard error and an optional file. write()
 * wraps its arguments for writeV(), which counts problems, filters by level, formats without a
 * lock and then writes under g_mutex. setFile() takes the same mutex, so the file cannot be closed
 * halfway through a line.
 */
#include "engine/core/Log.h"

#include "engine/core/AppIdentity.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

namespace {

std::mutex g_mutex;
FILE* g_file = nullptr;
std::atomic<long> g_problems{0};

LogLevel initialMinimumLevel() {
    // The neutral identity's variable; the application's own takes effect when it sets its identity.
    return AppIdentity::current().environmentValue("LOG") == "debug" ? LogLevel::Debug : LogLevel::Info;
}

std::atomic<LogLevel> g_minimum{initialMinimumLevel()};

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void Log::write(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeV(level, tag, format, args);
    va_end(args);
}

void Log::writeV(LogLevel level, const char* tag, const char* format, va_list args) {
    // Counted before the level filter, so a warning dropped by a minimum of Error still raises the
    // count.
    if (level >= LogLevel::Warning) {
        ++g_problems;
    }
    if (level < g_minimum.load()) {
        return;
    }
    // Format the whole message first so that one call is one line, whatever its length.
    va_list copy;
    // The measuring pass uses up its va_list, so it works on a copy and leaves args for the real
    // pass. For "hp=%d" with 42 it returns 5, and the buffer gets 6 bytes to hold the closing NUL.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    // An empty or failed format leaves the message empty, and the line still goes out with its
    // level and tag.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        message.assign(buffer.data(), static_cast<size_t>(length));
    }
    std::string line = std::string("[") + levelName(level) + "] " + (tag ? tag : "") + ": " + message + "\n";

    std::lock_guard<std::mutex> lock(g_mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fflush(g_file);
    }
}

bool Log::setFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The old file is closed before the new one is opened, so a failed open leaves no log file at
    // all.
    if (g_file) {
        std::fclose(g_file);
        g_file = nullptr;
    }
    if (path.empty()) {
        return true;
    }
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void Log::setMinimumLevel(LogLevel level) {
    g_minimum = level;
}

LogLevel Log::minimumLevel() {
    return g_minimum.load();
}

long Log::problemCount() {
    return g_problems.load();
}

} // namespace engine

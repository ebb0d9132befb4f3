#pragma once

#include <cstdarg>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Printf-style log lines to standard error (and a file when one is set), one whole line per call,
/// safe from any thread. The format must be a literal; the compiler checks its arguments.
class Log {
public:
    static void write(LogLevel level, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void writeV(LogLevel level, const char* tag, const char* format, va_list args)
        __attribute__((format(printf, 3, 0)));

    /// Also append every line to this file ("" stops). Returns false when it cannot be opened.
    static bool setFile(const std::string& path);
    /// Lines below this level are dropped (default Info; Debug with PREFIX_LOG=debug, the prefix
    /// from AppIdentity).
    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();

    /// Count of lines written at Warning or above since start (tests use it to see that bad input logs).
    static long problemCount();
};

} // namespace engine

#define ENGINE_LOG_DEBUG(tag, ...) ::engine::Log::write(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define ENGINE_LOG_INFO(tag, ...) ::engine::Log::write(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOG_WARN(tag, ...) ::engine::Log::write(::engine::LogLevel::Warning, tag, __VA_ARGS__)
#define ENGINE_LOG_ERROR(tag, ...) ::engine::Log::write(::engine::LogLevel::Error, tag, __VA_ARGS__)

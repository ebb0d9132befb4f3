#pragma once

#include <cstdarg>
#include <string>

namespace engine {

/// printf-style formatting into a std::string of any length. The format must be a literal: the
/// compiler checks the arguments against it (and -Werror=format-security refuses a variable format).
/// Numbers follow the C library's printf, so "%f" uses the process locale (the engine never changes it
/// from "C"). Any thread.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The va_list form of formatString.
std::string formatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

} // namespace engine

#include "engine/core/StringFormat.h"

#include <cstdio>

namespace engine {

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

std::string formatStringV(const char* format, va_list args) {
    if (!format) {
        return "";
    }
    // Measure first, then format into a buffer of exactly that size: no truncation at any length.
    va_list measuring;
    va_copy(measuring, args);
    int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) {
        return "";
    }
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace engine

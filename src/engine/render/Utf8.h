#pragma once

#include <string>

namespace engine {

/// UTF-8 to and from code points. Invalid or truncated sequences, overlong forms, surrogates and
/// values above U+10FFFF each decode to U+FFFD, so any byte string is safe to lay out.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::u32string decode(const std::string& text);
    static std::string encode(const std::u32string& codePoints);
    static void append(std::string& out, char32_t codePoint);
};

} // namespace engine

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// UTF-8 helpers for text entry: counts and cuts at code points, never inside one.
class Utf8Text {
public:
    /// The text with every invalid sequence (bad lead or continuation byte, overlong form,
    /// surrogate, beyond U+10FFFF, truncated end) dropped.
    static std::string sanitized(std::string_view text);
    /// Code points in valid UTF-8 text.
    static size_t codePointCount(std::string_view text);
    /// The first `maxCodePoints` code points of valid UTF-8 text.
    static std::string truncated(std::string_view text, size_t maxCodePoints);
    /// The text without its last code point ("" stays "").
    static std::string withoutLastCodePoint(std::string_view text);

    /// Length of the valid sequence starting at `text[0]`, 0 when it is invalid.
    static size_t sequenceLength(std::string_view text);
};

} // namespace engine

/*
 * Validates, counts and cuts UTF-8 text byte by byte. Only sequenceLength checks a sequence in
 * full, and sanitized uses it to filter raw input. The other methods merely tell continuation
 * bytes from the rest, so text from outside should go through sanitized first.
 */
#include "engine/ui/Utf8Text.h"

#include <cstdint>

namespace engine {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
} // namespace

size_t Utf8Text::sequenceLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t length = 0;
    uint32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(i))) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Indexed by sequence length, this is the least code point that needs that many bytes. C0 80
    // decodes to 0 in two bytes, below 0x80, and is refused as overlong.
    static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

std::string Utf8Text::sanitized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t length = sequenceLength(text.substr(i));
        if (length == 0) {
            ++i; // drop one bad byte and resynchronise
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

size_t Utf8Text::codePointCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        if (!isContinuation(static_cast<unsigned char>(c))) {
            ++count;
        }
    }
    return count;
}

std::string Utf8Text::truncated(std::string_view text, size_t maxCodePoints) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            // The cut waits for the start of the next code point, so the continuation bytes of the
            // last one kept stay with it. A limit of 0 cuts at the first start byte.
            if (count == maxCodePoints) {
                return std::string(text.substr(0, i));
            }
            ++count;
        }
    }
    return std::string(text);
}

std::string Utf8Text::withoutLastCodePoint(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    // The loop stopped just after the lead byte, which goes too: for 61 C3 A9, end falls from 3 to
    // 2 and one byte remains.
    return std::string(text.substr(0, end > 0 ? end - 1 : 0));
}

} // namespace engine

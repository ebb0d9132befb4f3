/*
 * Turns a string of code points into display lines in two passes per paragraph. wrap cuts the text
 * at newlines and hands each piece to wrapParagraph, which first splits it into units that must
 * stay whole and then fills lines with them, asking the caller's measure for the width of each
 * trial line. The three character tests decide where a unit may start, with the punctuation tests
 * overriding the CJK one. No state is kept between calls.
 */
#include "engine/render/TextLayout.h"

namespace engine {

// The first range also takes in CJK punctuation and the ideographic space U+3000, so callers must
// apply the space and punctuation rules as well.
bool TextLayout::isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || // radicals, CJK symbols, kana, CJK ideographs
           (c >= 0xAC00 && c <= 0xD7AF) || // Hangul
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width and half-width forms
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Small kana and the long vowel mark count as closing here because they too must not begin a line.
bool TextLayout::isClosingPunctuation(char32_t c) {
    switch (c) {
    case U'、':
    case U'。':
    case U'，':
    case U'．':
    case U'」':
    case U'』':
    case U'）':
    case U'］':
    case U'｝':
    case U'】':
    case U'〕':
    case U'〉':
    case U'》':
    case U'！':
    case U'？':
    case U'…':
    case U'ー':
    case U'・':
    case U'：':
    case U'；':
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ァ':
    case U'ィ':
    case U'ゥ':
    case U'ェ':
    case U'ォ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'〜':
    case U'～':
    case U')':
    case U']':
    case U'}':
    case U'!':
    case U'?':
    case U',':
    case U'.':
    case U':':
    case U';':
        return true;
    default:
        return false;
    }
}

bool TextLayout::isOpeningPunctuation(char32_t c) {
    switch (c) {
    case U'「':
    case U'『':
    case U'（':
    case U'［':
    case U'｛':
    case U'【':
    case U'〔':
    case U'〈':
    case U'《':
    case U'(':
    case U'[':
    case U'{':
        return true;
    default:
        return false;
    }
}

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

/// Wraps one paragraph (no "\n" inside).
void wrapParagraph(const std::u32string& text, float maxWidth, const TextLayout::Measure& measure,
                   std::vector<std::u32string>& lines) {
    if (maxWidth <= 0.0f || text.empty()) {
        lines.push_back(text);
        return;
    }
    // Cut the paragraph into unbreakable units; each unit starts where a break is allowed.
    std::vector<std::u32string> units;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        bool breakBefore = false;
        if (i > 0) {
            char32_t prev = text[i - 1];
            // With "ab cd" this gives the units "ab", " " and "cd".
            if (isSpace(c) != isSpace(prev)) {
                breakBefore = true; // spaces form their own units
            } else if (!isSpace(c) && (TextLayout::isCjk(c) || TextLayout::isCjk(prev))) {
                breakBefore = true;
            }
            // The two punctuation checks come last so that they can veto a break granted above:
            // "日本。" becomes "日" and "本。", never a lone "。".
            if (!isSpace(c) && TextLayout::isClosingPunctuation(c)) {
                breakBefore = false;
            }
            if (!isSpace(prev) && TextLayout::isOpeningPunctuation(prev)) {
                breakBefore = false;
            }
        }
        if (units.empty() || breakBefore) {
            units.emplace_back();
        }
        units.back().push_back(c);
    }
    // Greedy fill; spaces at a break are dropped.
    std::u32string line;
    bool broke = false;
    for (const std::u32string& unit : units) {
        bool spaceUnit = isSpace(unit.front());
        if (line.empty() && spaceUnit && broke) {
            continue;
        }
        std::u32string candidate = line + unit;
        // An empty line takes its unit unmeasured, which is how an overlong unit gets a line and
        // the loop moves on. With a limit of 5 and width 1 per character, "ab cd ef" reaches "ab
        // cd" (5), then "ab cd ef" (8) fails, giving "ab cd" and "ef".
        if (line.empty() || spaceUnit || measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        while (!line.empty() && isSpace(line.back())) {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        broke = true;
        line = unit;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::vector<std::u32string> TextLayout::wrap(const std::u32string& text, float maxWidth,
                                             const Measure& measure) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        // An empty paragraph still yields one empty line, so "a\n" gives "a" and "", and empty
        // text gives a single empty line.
        wrapParagraph(text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start),
                      maxWidth, measure, lines);
        if (nl == std::u32string::npos) {
            break;
        }
        start = nl + 1;
    }
    return lines;
}

} // namespace engine

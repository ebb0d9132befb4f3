#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Breaks text into lines: at every "\n", and, when a width is given, greedily within it. Breaks may
/// fall at spaces in Latin text (the spaces at a break are dropped) and between any two characters
/// when either is CJK, but never before closing punctuation (、。」）！？ and the like) nor after
/// opening punctuation (「（ and the like). A unit wider than the width stays whole on its own line
/// (overflowing lines are drawn, not cut). Pure logic: widths come from the caller's measure.
class TextLayout {
public:
    /// Width in points of a run of code points.
    using Measure = std::function<float(const std::u32string&)>;

    /// `maxWidth` <= 0 means unbounded (only "\n" breaks).
    static std::vector<std::u32string> wrap(const std::u32string& text, float maxWidth,
                                            const Measure& measure);

    static bool isCjk(char32_t c);
    static bool isClosingPunctuation(char32_t c);
    static bool isOpeningPunctuation(char32_t c);
};

} // namespace engine

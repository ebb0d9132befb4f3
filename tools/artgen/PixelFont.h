#pragma once

#include "Canvas.h"

#include <string>

namespace artgen {

/// A 3 x 5 pixel font for the short labels on placeholder pictures
/// (capital letters, digits and a few signs; other characters draw as blanks).
class PixelFont {
public:
    static constexpr int kGlyphWidth = 3;
    static constexpr int kGlyphHeight = 5;

    /// Width in pixels of text drawn at the given scale (one blank column between glyphs).
    static int textWidth(const std::string& text, int scale);
    /// Draws text with its top-left corner at (x, y), each font pixel a scale x scale block,
    /// with a one-pixel dark outline so it stays readable on any fill.
    static void draw(Canvas& canvas, const std::string& text, int x, int y, int scale, Color ink,
                     Color outline);
    /// Draws text centred on (cx, cy), at the largest scale (up to maxScale) that fits maxWidth.
    static void drawCentred(Canvas& canvas, const std::string& text, int cx, int cy, int maxWidth,
                            int maxScale, Color ink, Color outline);

private:
    static const char* glyph(char c);
};

} // namespace artgen

/*
 * Renders short labels by looking each character up in a constant table of ink patterns and
 * filling one square block per inked cell. drawCentred() picks a scale with textWidth() and hands
 * the resulting corner to draw(), which walks the text twice. Both must use the same advance per
 * character, or centring drifts.
 */
#include "PixelFont.h"

#include <algorithm>
#include <cctype>

namespace artgen {

namespace {

struct Glyph {
    char c;
    const char* rows; // 15 characters, '#' = ink, row by row
};

// Each pattern needs exactly 15 characters, three per row; letters are stored in upper case only,
// because glyph() folds its input before searching.
constexpr Glyph kGlyphs[] = {
    {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."},
    {'E', "####..##.#..###"}, {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"},
    {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
    {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."},
    {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."},
    {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
    {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"},
    {'2', "##...#.#.#..###"}, {'3', "###..#.##..####"}, {'4', "#.##.####..#..#"}, {'5', "####..##...###."},
    {'6', ".###..####.####"}, {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
    {'!', ".#..#..#.....#."}, {'?', "##...#.#.....#."}, {'+', "....#.###.#...."}, {'-', "......###......"},
    {'.', ".............#."}, {'/', "..#..#.#.#..#.."}, {':', "....#.....#...."}, {'>', "#...#...#.#.#.."},
    {'<', "..#.#.#...#...#"}, {'#', "#.#####.#####.#"}, {'%', "#.#..#.#.#..#.#"}, {'(', ".#.#..#..#...#."},
    {')', ".#...#..#..#.#."}, {'=', "...###...###..."}, {'*', "#.#.#.#.#......"}, {'_', "............###"},
};

} // namespace

const char* PixelFont::glyph(char c) {
    // The cast to unsigned char matters: toupper() is undefined for negative values other than
    // EOF.
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs) {
        if (g.c == upper) {
            return g.rows;
        }
    }
    return nullptr;
}

int PixelFont::textWidth(const std::string& text, int scale) {
    if (text.empty()) {
        return 0;
    }
    // The last glyph has no gap after it, hence the subtraction: "GO" at scale 2 is 2 * 4 * 2 - 2
    // = 14.
    return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void PixelFont::draw(Canvas& canvas, const std::string& text, int x, int y, int scale, Color ink,
                     Color outline) {
    // Outline pass first, then ink, so neighbouring glyphs never cover each other's ink.
    for (int pass = 0; pass < 2; ++pass) {
        int penX = x;
        for (char c : text) {
            const char* rows = glyph(c);
            for (int i = 0; rows != nullptr && rows[i] != '\0' && i < kGlyphWidth * kGlyphHeight; ++i) {
                if (rows[i] != '#') {
                    continue;
                }
                // Index 7 is column 1, row 2, so at scale 2 its block starts 2 right of penX and 4
                // below y.
                int px = penX + (i % kGlyphWidth) * scale;
                int py = y + (i / kGlyphWidth) * scale;
                if (pass == 0) {
                    // The outline reaches one pixel beyond the text box on every side, which
                    // textWidth() does not count.
                    canvas.fillRect(px - 1, py - 1, scale + 2, scale + 2, outline);
                } else {
                    canvas.fillRect(px, py, scale, scale, ink);
                }
            }
            // Characters without a glyph advance too, keeping the drawn width equal to
            // textWidth().
            penX += (kGlyphWidth + 1) * scale;
        }
    }
}

void PixelFont::drawCentred(Canvas& canvas, const std::string& text, int cx, int cy, int maxWidth,
                            int maxScale, Color ink, Color outline) {
    int scale = std::max(1, maxScale);
    // With maxWidth 20 and maxScale 4, "GO" measures 28, then 21, then 14, so scale 2 is used.
    // Scale 1 is the floor, even if the text is still too wide.
    while (scale > 1 && textWidth(text, scale) > maxWidth) {
        --scale;
    }
    int w = textWidth(text, scale);
    draw(canvas, text, cx - w / 2, cy - kGlyphHeight * scale / 2, scale, ink, outline);
}

} // namespace artgen

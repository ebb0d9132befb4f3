#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

/// One RGBA colour, 8 bits a channel, straight (not premultiplied) alpha.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    /// Parses "#rrggbb" or "#rrggbbaa"; returns fallback for anything else.
    static Color parse(const std::string& text, Color fallback);
    /// A colour from hue (degrees), saturation and value (0..1).
    static Color fromHsv(float hueDegrees, float saturation, float value);
    /// This colour with every channel scaled by factor (clamped), alpha kept.
    Color shaded(float factor) const;
    bool operator==(const Color&) const = default;
};

/// A picture in memory, origin top-left, drawn with whole pixels only so that
/// the same description always gives the same bytes.
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Color at(int x, int y) const;
    const std::vector<std::uint8_t>& rgba() const { return pixels_; }

    /// Writes one pixel; points outside the canvas are ignored.
    void set(int x, int y, Color c);
    void fillRect(int x, int y, int w, int h, Color c);
    void strokeRect(int x, int y, int w, int h, int thickness, Color c);
    void fillEllipse(int cx, int cy, int rx, int ry, Color c);
    void fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Color c);
    void line(int x0, int y0, int x1, int y1, Color c);
    /// Copies another canvas with its top-left corner at (x, y), optionally mirrored.
    void blit(const Canvas& source, int x, int y, bool mirrorX = false);

    /// Writes an 8-bit RGBA PNG without timestamps or text chunks. Returns false
    /// (and says why on stderr) when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace artgen

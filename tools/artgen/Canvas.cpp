/*
 * Draws into an in-memory RGBA picture and saves it as a PNG. The drawing routines all end in
 * set(), which clips to the canvas and overwrites the old pixel, so callers may draw past the
 * edges and colours are not blended. Pixels sit in one byte vector, row by row from the top, four
 * bytes a pixel, and writePng() hands those rows to libpng unchanged.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <png.h>

namespace artgen {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Clamps before the cast, because converting a float outside the byte range is undefined. The cast
// drops the fraction, so callers round first.
std::uint8_t clampChannel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

} // namespace

Color Color::parse(const std::string& text, Color fallback) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return fallback;
    }
    // Alpha starts at 255 and stays there for the seven-character form: "#ff8000" gives (255, 128,
    // 0, 255). One bad digit rejects the whole text.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 1, k = 0; i + 1 < text.size(); i += 2, ++k) {
        int hi = hexValue(text[i]);
        int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return fallback;
        }
        channels[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::fromHsv(float hueDegrees, float saturation, float value) {
    // Wraps the hue into one turn: -30 becomes 330, which the default case below handles. That
    // case also catches a tiny negative hue whose sum rounds up to exactly 360.
    float h = std::fmod(hueDegrees, 360.0f);
    if (h < 0) {
        h += 360.0f;
    }
    float c = value * saturation;
    float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    float m = value - c;
    float r = 0, g = 0, b = 0;
    int sector = static_cast<int>(h / 60.0f);
    switch (sector) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    return Color{clampChannel(std::round((r + m) * 255)), clampChannel(std::round((g + m) * 255)),
                 clampChannel(std::round((b + m) * 255)), 255};
}

Color Color::shaded(float factor) const {
    return Color{clampChannel(std::round(r * factor)), clampChannel(std::round(g * factor)),
                 clampChannel(std::round(b * factor)), a};
}

// Sizes below 1 become 1, so there is at least one pixel. The zero bytes make a new canvas fully
// transparent.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

// Points outside read as transparent, which lets the outline passes in Painter.cpp look at
// neighbours without edge checks.
Color Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color{0, 0, 0, 0};
    }
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color{p[0], p[1], p[2], p[3]};
}

// Replaces the pixel, alpha included, so drawing with alpha 0 erases.
void Canvas::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::fillRect(int x, int y, int w, int h, Color c) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) {
            set(xx, yy, c);
        }
    }
}

void Canvas::strokeRect(int x, int y, int w, int h, int thickness, Color c) {
    fillRect(x, y, w, thickness, c);
    fillRect(x, y + h - thickness, w, thickness, c);
    fillRect(x, y, thickness, h, c);
    fillRect(x + w - thickness, y, thickness, h, c);
}

// Covers 2 * rx + 1 by 2 * ry + 1 pixels around the centre. With rx = ry = 2, offset (1, 1) gives
// 8 <= 16 and is drawn, while (2, 1) gives 20 and is not.
void Canvas::fillEllipse(int cx, int cy, int rx, int ry, Color c) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    // Integer test only, so the edge pixels never depend on floating-point rounding.
    long long rx2 = static_cast<long long>(rx) * rx;
    long long ry2 = static_cast<long long>(ry) * ry;
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2) {
                set(cx + dx, cy + dy, c);
            }
        }
    }
}

void Canvas::fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Color c) {
    int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
    int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
    auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return static_cast<long long>(bx - ax) * (py - ay) - static_cast<long long>(by - ay) * (px - ax);
    };
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            long long e0 = edge(x0, y0, x1, y1, x, y);
            long long e1 = edge(x1, y1, x2, y2, x, y);
            long long e2 = edge(x2, y2, x0, y0, x, y);
            // The edge values are cross products whose sign tells the side a pixel lies on. Both
            // signs are accepted, so the corners may come in either order, and zero counts as
            // inside, so the edges are drawn.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) {
                set(x, y, c);
            }
        }
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, Color c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Bresenham's algorithm: the doubled error is taken once a step so that both tests see the
        // same value. From (0, 0) to (2, 1) it visits (0, 0), (1, 1) and (2, 1).
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::blit(const Canvas& source, int x, int y, bool mirrorX) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            Color c = source.at(mirrorX ? source.width() - 1 - sx : sx, sy);
            // Fully transparent source pixels are skipped; the others replace what is underneath,
            // partial alpha included.
            if (c.a != 0) {
                set(x + sx, y + sy, c);
            }
        }
    }
}

bool Canvas::writePng(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so it has to come before the writing
    // calls. The null tests go first because png_jmpbuf needs a valid struct.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "artgen: PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        png_write_row(png, const_cast<png_bytep>(&pixels_[static_cast<std::size_t>(y) * width_ * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a late write error still turns into false.
    return std::fclose(file) == 0;
}

} // namespace artgen

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Straight-alpha RGBA8 pixels, rows top first. A plain value.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    /// Pointer to the pixel at (x, y), y counted from the top row.
    const uint8_t* pixel(int x, int y) const {
        return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    }
};

/// Decoding and encoding of pictures: SDL_image decodes and writes JPEG; PNG is written by the
/// engine at zlib's fastest level. Every decoded picture is converted to RGBA8, so palette pictures with a
/// colour key arrive with that colour transparent. Any thread.
class ImageCodec {
public:
    /// Decodes PNG or JPEG bytes. On failure returns false and puts the decoder's message in `error`.
    static bool decode(const uint8_t* bytes, size_t size, Image& out, std::string& error);
    /// Reads only the picture's size (the whole file is decoded, nothing is kept).
    static bool decodeSize(const uint8_t* bytes, size_t size, int& width, int& height);
    /// Writes `image` to `path` as PNG (fast to write, not the smallest file), or as JPEG at `jpegQuality`
    /// (1..100) when the path ends in
    /// ".jpg" or ".jpeg". Writes the file directly (callers that need atomic writes give a temporary
    /// path). Returns false with the reason in `error`.
    static bool save(const Image& image, const std::string& path, int jpegQuality, std::string& error);
    /// True for ".jpg" / ".jpeg" (any case).
    static bool isJpegPath(const std::string& path);
};

} // namespace engine

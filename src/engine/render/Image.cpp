#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>
#include <zlib.h>

namespace engine {

namespace {

/// Writes PNG files built for speed: the pictures saved here are frames to look at (screenshots, test
/// output), not archives, and SDL_image's default level spent three quarters of a screenshot's
/// time. Each row gets the "up" filter and the picture is deflated at the fastest level with
/// run-length matching, in up to four bands of rows at once that join into one stream; an opaque
/// picture is stored as RGB. A full portrait frame (under a million pixels) takes a few milliseconds and some
/// tens of kilobytes. The bytes written do not depend on the machine.
class FastPngFile {
public:
    static bool write(const Image& image, const std::string& path, std::string& error) {
        std::vector<uint8_t> bytes;
        if (!encode(image, bytes, error)) {
            return false;
        }
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            error = "cannot open " + path + " for writing: " + std::strerror(errno);
            return false;
        }
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        int writeErrno = errno;
        if (std::fclose(file) != 0 && written) {
            writeErrno = errno;
            written = false;
        }
        if (!written) {
            error = "cannot write " + path + ": " + std::strerror(writeErrno);
            std::remove(path.c_str());
        }
        return written;
    }

private:
    static constexpr uint8_t kColourTypeRgb = 2;
    static constexpr uint8_t kColourTypeRgba = 6;
    static constexpr uint8_t kFilterUp = 2;
    static constexpr int kMaxBands = 4;
    static constexpr int kMinRowsPerBand = 64;

    /// Rows [firstRow, endRow) filtered and deflated into a piece of one raw deflate stream.
    struct Band {
        int firstRow = 0;
        int endRow = 0;
        bool last = false;
        std::vector<uint8_t> packed;
        uLong adler = 1;
        uLong length = 0;
        bool ok = false;
    };

    static bool isOpaque(const Image& image) {
        for (size_t i = 3; i < image.rgba.size(); i += 4) {
            if (image.rgba[i] != 255) {
                return false;
            }
        }
        return true;
    }

    /// Row `y` of `channels` bytes a pixel (3 drops the alpha) led by its filter byte, minus the row
    /// above (the first row minus zeros).
    static void filterRow(const Image& image, int y, int channels, uint8_t* out) {
        const size_t width = size_t(image.width);
        const uint8_t* row = image.pixel(0, y);
        const uint8_t* above = y > 0 ? image.pixel(0, y - 1) : nullptr;
        *out++ = kFilterUp;
        if (!above) {
            for (size_t x = 0; x < width; ++x, out += channels) {
                std::memcpy(out, row + x * 4, size_t(channels));
            }
            return;
        }
        if (channels == 4) {
            for (size_t i = 0; i < width * 4; ++i) {
                out[i] = uint8_t(row[i] - above[i]);
            }
            return;
        }
        for (size_t x = 0; x < width; ++x, out += 3) {
            out[0] = uint8_t(row[x * 4] - above[x * 4]);
            out[1] = uint8_t(row[x * 4 + 1] - above[x * 4 + 1]);
            out[2] = uint8_t(row[x * 4 + 2] - above[x * 4 + 2]);
        }
    }

    static void packBand(const Image& image, int channels, Band& band) {
        const size_t rowBytes = size_t(image.width) * size_t(channels) + 1;
        std::vector<uint8_t> rows(rowBytes * size_t(band.endRow - band.firstRow));
        for (int y = band.firstRow; y < band.endRow; ++y) {
            filterRow(image, y, channels, rows.data() + rowBytes * size_t(y - band.firstRow));
        }
        band.length = uLong(rows.size());
        band.adler = adler32(1, rows.data(), uInt(rows.size()));
        z_stream stream{};
        if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK) {
            return;
        }
        // A band other than the last ends on a byte boundary without closing the stream, so the
        // bands join into one.
        band.packed.resize(compressBound(uLong(rows.size())) + 16);
        stream.next_in = rows.data();
        stream.avail_in = uInt(rows.size());
        stream.next_out = band.packed.data();
        stream.avail_out = uInt(band.packed.size());
        int result = deflate(&stream, band.last ? Z_FINISH : Z_SYNC_FLUSH);
        band.packed.resize(stream.total_out);
        deflateEnd(&stream);
        band.ok = band.last ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0);
    }

    /// The zlib stream of the filtered rows: header, the bands' pieces, the checksum of them all.
    static bool compressRows(const Image& image, int channels, std::vector<uint8_t>& out) {
        int bandCount = std::clamp(image.height / kMinRowsPerBand, 1, kMaxBands);
        std::vector<Band> bands(static_cast<size_t>(bandCount));
        for (int b = 0; b < bandCount; ++b) {
            bands[size_t(b)].firstRow = image.height * b / bandCount;
            bands[size_t(b)].endRow = image.height * (b + 1) / bandCount;
            bands[size_t(b)].last = b == bandCount - 1;
        }
        std::vector<std::thread> helpers;
        for (size_t b = 1; b < bands.size(); ++b) {
            try {
                helpers.emplace_back(packBand, std::cref(image), channels, std::ref(bands[b]));
            } catch (const std::system_error&) {
                packBand(image, channels, bands[b]); // no thread to be had: this one does it
            }
        }
        packBand(image, channels, bands[0]);
        for (std::thread& helper : helpers) {
            helper.join();
        }
        out = {0x78, 0x01}; // deflate, 32 KB window, fastest level
        uLong adler = 1;
        for (const Band& band : bands) {
            if (!band.ok) {
                return false;
            }
            out.insert(out.end(), band.packed.begin(), band.packed.end());
            adler = adler32_combine(adler, band.adler, z_off_t(band.length));
        }
        appendUint32(out, uint32_t(adler));
        return true;
    }

    static void appendUint32(std::vector<uint8_t>& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(uint8_t(value >> shift));
        }
    }

    static void appendChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
        appendUint32(out, uint32_t(size));
        size_t typeAt = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data, data + size);
        appendUint32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(size + 4))));
    }

    static bool encode(const Image& image, std::vector<uint8_t>& out, std::string& error) {
        const bool opaque = isOpaque(image);
        std::vector<uint8_t> packed;
        if (!compressRows(image, opaque ? 3 : 4, packed)) {
            error = "the PNG compressor failed";
            return false;
        }

        static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        out.assign(std::begin(kSignature), std::end(kSignature));
        std::vector<uint8_t> header;
        appendUint32(header, uint32_t(image.width));
        appendUint32(header, uint32_t(image.height));
        // 8 bits a channel; deflate, the standard filters, no interlacing.
        header.insert(header.end(), {8, opaque ? kColourTypeRgb : kColourTypeRgba, 0, 0, 0});
        appendChunk(out, "IHDR", header.data(), header.size());
        appendChunk(out, "IDAT", packed.data(), packed.size());
        appendChunk(out, "IEND", nullptr, 0);
        return true;
    }
};

} // namespace

bool ImageCodec::decode(const uint8_t* bytes, size_t size, Image& out, std::string& error) {
    out = Image();
    if (!bytes || size == 0) {
        error = "no bytes";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) {
        error = SDL_GetError();
        return false;
    }
    out.width = converted->w;
    out.height = converted->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(converted);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.rgba.data() + size_t(y) * size_t(out.width) * 4,
                    static_cast<const uint8_t*>(converted->pixels) + size_t(y) * size_t(converted->pitch),
                    size_t(out.width) * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

bool ImageCodec::decodeSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    width = height = 0;
    if (!bytes || size == 0) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        return false;
    }
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    return true;
}

bool ImageCodec::isJpegPath(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    auto endsWith = [&](const char* suffix) {
        size_t n = std::strlen(suffix);
        return lower.size() >= n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg");
}

bool ImageCodec::save(const Image& image, const std::string& path, int jpegQuality, std::string& error) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
        error = "empty image";
        return false;
    }
    if (!isJpegPath(path)) {
        return FastPngFile::write(image, path, error);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    int result = IMG_SaveJPG(surface, path.c_str(), std::clamp(jpegQuality, 1, 100));
    SDL_FreeSurface(surface);
    if (result != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace engine

/*
 * Turns the text of a tile layer into 32-bit cells, checking the size at each stage. CSV text
 * becomes cells directly, while base64 text becomes bytes that are inflated if compressed and then
 * assembled by cellsFromBytes. The functions share no state, and a failed call can leave partial
 * output behind, so results count only after true is returned.
 */
#include "engine/tilemap/TmxDataDecoder.h"

#include <array>
#include <charconv>
#include <zlib.h>

namespace engine {

namespace {

bool isSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::array<int8_t, 256> makeBase64Table() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) {
        entry = -1;
    }
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) {
        // The index goes through unsigned char because plain char may be signed, and a negative
        // value would index outside the table.
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> kBase64Table = makeBase64Table();

// windowBits 15 + 32: inflate detects a zlib or a gzip header by itself.
constexpr int kAutoDetectWindowBits = 15 + 32;

} // namespace

bool TmxDataDecoder::decodeCsv(std::string_view text, size_t expectedCount, std::vector<uint32_t>& cells,
                               std::string& error) {
    cells.clear();
    cells.reserve(expectedCount);
    size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        uint32_t value = 0;
        auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        // Parsing stops at the first non-digit, so "12x" fails here, as do a minus sign and a
        // value above 32 bits. Empty fields are skipped, not read as zero: "5,,7" gives two cells.
        if (ec != std::errc() || (ptr != text.data() + text.size() && !isSeparator(*ptr))) {
            error = "bad CSV cell at character " + std::to_string(i);
            return false;
        }
        // Testing before the append keeps the vector within its reserved size however long the
        // text is.
        if (cells.size() == expectedCount) {
            error = "more CSV cells than " + std::to_string(expectedCount);
            return false;
        }
        cells.push_back(value);
        i = static_cast<size_t>(ptr - text.data());
    }
    if (cells.size() != expectedCount) {
        error =
            "CSV has " + std::to_string(cells.size()) + " cells, expected " + std::to_string(expectedCount);
        return false;
    }
    return true;
}

bool TmxDataDecoder::decodeBase64(std::string_view text, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    uint32_t accumulator = 0;
    int bitCount = 0;
    size_t symbols = 0;
    size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        int8_t value = kBase64Table[static_cast<unsigned char>(c)];
        if (value < 0 || padding > 0) {
            error = padding > 0 ? "base64 data after padding" : "bad base64 character";
            return false;
        }
        ++symbols;
        // Six bits enter per symbol and a byte leaves once eight are waiting. For "AQ==", A adds 0
        // and Q adds 16, making 12 bits; shifting right by 4 emits the byte 1, and the 4 leftover
        // bits are dropped. Old high bits fall off the unsigned accumulator harmlessly.
        accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<uint8_t>((accumulator >> bitCount) & 0xFFu));
        }
    }
    // Padding counts as symbols, so empty text passes and yields no bytes, while "====" fails on
    // the padding limit.
    if (symbols % 4 != 0 || padding > 2) {
        error = "base64 length is not a multiple of 4";
        return false;
    }
    return true;
}

bool TmxDataDecoder::inflate(const std::vector<uint8_t>& compressed, size_t expectedLength,
                             std::vector<uint8_t>& bytes, std::string& error) {
    bytes.assign(expectedLength + 1, 0); // one spare byte shows a stream that is too long
    z_stream stream{};
    if (inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK) {
        error = "inflate could not start";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = bytes.data();
    stream.avail_out = static_cast<uInt>(bytes.size());
    // One call with Z_FINISH is enough because the whole input and the whole output buffer are
    // supplied up front.
    int result = ::inflate(&stream, Z_FINISH);
    size_t produced = stream.total_out;
    std::string zlibMessage = stream.msg ? stream.msg : "truncated or corrupt stream";
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        // A full buffer, spare byte included, means more output was pending; with room left, the
        // same code means the input ran out early. A stream ending exactly one byte over still
        // reaches Z_STREAM_END and is caught by the length check below.
        if (result == Z_BUF_ERROR && produced == bytes.size()) {
            error = "inflated data is longer than " + std::to_string(expectedLength) + " bytes";
        } else {
            error = "inflate error: " + zlibMessage;
        }
        return false;
    }
    if (produced != expectedLength) {
        error = "inflated " + std::to_string(produced) + " bytes, expected " + std::to_string(expectedLength);
        return false;
    }
    bytes.resize(produced);
    return true;
}

bool TmxDataDecoder::cellsFromBytes(const std::vector<uint8_t>& bytes, size_t expectedCount,
                                    std::vector<uint32_t>& cells, std::string& error) {
    if (bytes.size() != expectedCount * 4) {
        error = "data is " + std::to_string(bytes.size()) + " bytes, expected " +
                std::to_string(expectedCount * 4);
        return false;
    }
    cells.resize(expectedCount);
    for (size_t i = 0; i < expectedCount; ++i) {
        const uint8_t* p = bytes.data() + i * 4;
        // Assembling by shifts gives the same cell on any host byte order: 01 00 00 80 becomes
        // 0x80000001. Each byte is widened first so that shifting by 24 cannot run into the sign
        // bit of an int.
        cells[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    return true;
}

} // namespace engine

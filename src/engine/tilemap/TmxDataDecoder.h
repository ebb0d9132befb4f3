#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The decoders behind a tile layer's <data>: CSV, base64 and zlib / gzip inflate.
/// Each returns false and fills `error` with a short reason on bad input; never throws.
class TmxDataDecoder {
public:
    /// Comma-separated unsigned cells; commas, spaces, tabs and newlines are all separators.
    /// The count must be exactly `expectedCount`.
    static bool decodeCsv(std::string_view text, size_t expectedCount, std::vector<uint32_t>& cells,
                          std::string& error);
    /// RFC 4648 base64; whitespace anywhere is skipped, '=' padding only at the end.
    static bool decodeBase64(std::string_view text, std::vector<uint8_t>& bytes, std::string& error);
    /// Inflates a zlib or a gzip stream (the header tells which). The result must be exactly
    /// `expectedLength` bytes, which also caps the memory a hostile stream can claim.
    static bool inflate(const std::vector<uint8_t>& compressed, size_t expectedLength,
                        std::vector<uint8_t>& bytes, std::string& error);
    /// Little-endian 32-bit cells from bytes whose length must be exactly 4 * `expectedCount`.
    static bool cellsFromBytes(const std::vector<uint8_t>& bytes, size_t expectedCount,
                               std::vector<uint32_t>& cells, std::string& error);
};

} // namespace engine

// TMX load and tile lookup figures for a stage-sized map: 200 x 40 tiles, 7 tile layers,
// 2 tilesets and 300 objects, once in CSV and once in base64 + zlib.
#include "engine/core/Log.h"
#include "engine/tilemap/TmxReader.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// The generated tilesets name a picture that does not exist: keep its warning out of the timings.
const bool kQuietLog = (engine::Log::setMinimumLevel(engine::LogLevel::Error), true);

// stageMap writes the 200 and 40 as literals in its map and layer tags, so a change here must be
// made there too, or the cell data no longer fits the declared size.
constexpr int kColumns = 200;
constexpr int kRows = 40;
constexpr int kLayers = 7;
constexpr int kObjects = 300;

// Spreads the cells over 0 to 47: 0 is an empty cell in TMX, 1 to 24 fall in the first tileset and
// 25 to 47 in the second. On layer 3, index 5 gives (35 + 39) % 48 = 26, a tile of the second set.
// As 7 and 48 share no factor, any 48 cells in a row hold each value once.
uint32_t cellAt(int layer, int index) {
    return static_cast<uint32_t>((index * 7 + layer * 13) % 48);
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four groups of six; the top group needs no mask
        // because nothing lies above it.
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes are left over. A lone byte 77 gives the indexes 19 and 16 and then two
    // pads, "TQ=="; two bytes fill a third character and need one pad.
    if (i < bytes.size()) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            v |= uint32_t(bytes[i + 1]) << 8;
        }
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string layerData(int layer, bool compressed) {
    if (!compressed) {
        std::string csv;
        for (int i = 0; i < kColumns * kRows; ++i) {
            csv += std::to_string(cellAt(layer, i));
            csv += (i % kColumns == kColumns - 1) ? "\n" : ",";
        }
        return "<data encoding=\"csv\">" + csv + "</data>";
    }
    // TMX stores binary cells as 32-bit values with the low byte first, so 26 becomes 1A 00 00 00
    // and a layer takes 32000 bytes before packing.
    std::vector<uint8_t> raw;
    for (int i = 0; i < kColumns * kRows; ++i) {
        uint32_t v = cellAt(layer, i);
        for (int b = 0; b < 4; ++b) {
            raw.push_back(static_cast<uint8_t>(v >> (8 * b)));
        }
    }
    // compressBound gives the largest size the output can need. compress then overwrites size with
    // the length really written, and the resize cuts the unused tail so that it is not encoded.
    uLongf size = compressBound(raw.size());
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), raw.size());
    packed.resize(size);
    return "<data encoding=\"base64\" compression=\"zlib\">" + base64(packed) + "</data>";
}

std::string stageMap(bool compressed) {
    std::string text =
        "<map orientation=\"orthogonal\" width=\"200\" height=\"40\" tilewidth=\"32\" tileheight=\"32\">";
    // The first gids are 1 and 25, which makes the two sets of 24 tiles adjoin without overlap.
    // The 192 x 128 picture matches 6 columns by 4 rows of 32 pixels.
    for (int t = 0; t < 2; ++t) {
        text += "<tileset firstgid=\"" + std::to_string(1 + t * 24) +
                "\" name=\"set\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"24\" columns=\"6\">"
                "<image source=\"none.png\" width=\"192\" height=\"128\"/>";
        // Only every third tile carries a property, so property lookups meet tiles with and
        // without one: gids 1, 4, 7 and so on have it, a third of the values cellAt gives.
        for (int id = 0; id < 24; id += 3) {
            text += "<tile id=\"" + std::to_string(id) +
                    "\"><properties><property name=\"type\" value=\"1\"/>"
                    "</properties></tile>";
        }
        text += "</tileset>";
    }
    for (int layer = 0; layer < kLayers; ++layer) {
        text += "<layer name=\"L" + std::to_string(layer) + "\" width=\"200\" height=\"40\">" +
                layerData(layer, compressed) + "</layer>";
    }
    text += "<objectgroup name=\"set_Box\">";
    // Objects stand 20 pixels apart, so the last one starts at 5980 and still lies inside the
    // map's 6400 pixels.
    for (int i = 0; i < kObjects; ++i) {
        text += "<object name=\"o\" x=\"" + std::to_string(i * 20) +
                "\" y=\"64\" width=\"32\" height=\"32\">"
                "<properties><property name=\"box_id\" value=\"" +
                std::to_string(i) + "\"/><property name=\"kind\" value=\"1\"/></properties></object>";
    }
    text += "</objectgroup></map>";
    return text;
}

void loadMap(benchmark::State& state, bool compressed) {
    // The text is built once before the loop, so the figure covers the parsing and not the
    // generating or packing.
    std::string text = stageMap(compressed);
    for (auto _ : state) {
        auto map = engine::TmxReader::parse(text, "bench.tmx");
        benchmark::DoNotOptimize(map);
    }
}

void BM_LoadCsv(benchmark::State& state) {
    loadMap(state, false);
}
void BM_LoadBase64Zlib(benchmark::State& state) {
    loadMap(state, true);
}

void BM_MillionGidAndPropertyLookups(benchmark::State& state) {
    auto map = engine::TmxReader::parse(stageMap(false), "bench.tmx");
    const engine::TmxLayerData* layer = map->getLayer("L3");
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < 1000000; ++i) {
            // Walks the map row by row and starts over after 8000 cells: i = 8205 gives column 5
            // and row 41 % 40 = 1. A million lookups are 125 passes over the layer.
            uint32_t gid = layer->gidAt(i % kColumns, (i / kColumns) % kRows);
            sum += gid + static_cast<long>(map->propertiesForGid(gid).size());
        }
        // Without a use of the sum the compiler could drop the lookups.
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_LoadCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBase64Zlib)->Unit(benchmark::kMillisecond);
// One iteration is a million rounds, so the milliseconds shown read directly as nanoseconds per
// gid and property lookup.
BENCHMARK(BM_MillionGidAndPropertyLookups)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

/*
 * Loads Tiled maps two ways and checks what the resulting map answers: TmxReader::load takes
 * fixture files by name, while TmxReader::parse takes XML text built in memory. Small string
 * builders assemble that text, so a case can differ from a good map in one detail. The
 * fixture-based tests rely on the FileUtils singleton, whose asset root must be set before a load.
 * Log::problemCount is shared running state, so tests read it before the call and compare the
 * difference afterwards. The property and decoder tests touch no files and need no fixture class.
 */
#include "engine/tilemap/TmxReader.h"

#include "engine/core/Log.h"
#include "engine/tilemap/TmxDataDecoder.h"
#include "engine/tilemap/TmxTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

using namespace engine;

namespace {

// Short names for the flip bits that a raw cell value carries on top of its gid. The tests combine
// them with a gid or with one another by bitwise or.
constexpr uint32_t kH = TmxGidFlags::kFlipHorizontal;
constexpr uint32_t kV = TmxGidFlags::kFlipVertical;
constexpr uint32_t kD = TmxGidFlags::kFlipDiagonal;

// Gives a test its own FileUtils rooted in the fixture folder. A test that loads by bare name, or
// whose tileset names a picture, needs this class; plain TEST does not set the root.
class TmxReaderTest : public ::testing::Test {
protected:
    // The helper destroys any existing instance before setting the root, so search settings from
    // an earlier test cannot decide which file is found.
    void SetUp() override { tmxtest::useFixtureFiles(); }
    // Without this the fixture folder would stay the asset root for whatever test runs next in the
    // same process.
    void TearDown() override { FileUtils::destroyInstance(); }
};

// Flattens a layer row by row from the top, so cell (column, row) lands at index row * columns +
// column. In a layer 3 wide, cell (1, 1) is index 4. The values come through gidAt, so flip flags
// do not appear in them.
std::vector<uint32_t> gidsOf(const TmxLayerData& layer) {
    std::vector<uint32_t> gids;
    for (int row = 0; row < layer.rows; ++row) {
        for (int column = 0; column < layer.columns; ++column) {
            gids.push_back(layer.gidAt(column, row));
        }
    }
    return gids;
}

// Joins the file setup of TmxReaderTest with a file name as parameter. The two bases are needed
// together because TEST_P reads GetParam, while SetUp must already have set the asset root.
class TmxEncodingTest : public TmxReaderTest, public ::testing::WithParamInterface<const char*> {};

// Holds all the encodings to one set of expectations, so a failure under a single parameter points
// at that encoding's decoding path rather than at the map logic.
TEST_P(TmxEncodingTest, EveryEncodingDecodesToTheSameMap) {
    long problemsBefore = Log::problemCount();
    auto map = TmxReader::load(GetParam());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Log::problemCount(), problemsBefore) << "a clean fixture logs no problem";
    EXPECT_EQ(map->columns(), 3);
    EXPECT_EQ(map->rows(), 2);
    EXPECT_EQ(map->properties().getInt("dungeon"), 3);

    // The invisible layer is not created; the others keep file order.
    ASSERT_EQ(map->layers().size(), 3u);
    EXPECT_EQ(map->layers()[0].name, "Road");
    EXPECT_EQ(map->layers()[1].name, "Steps");
    EXPECT_EQ(map->layers()[2].name, "OverTrap");
    EXPECT_EQ(map->getLayer("Hidden"), nullptr);

    const TmxLayerData* road = map->getLayer("Road");
    ASSERT_NE(road, nullptr);
    // Read as two rows of three: 1 2 0 above 3 2 4. The 0 is an empty cell.
    EXPECT_EQ(gidsOf(*road), (std::vector<uint32_t>{1, 2, 0, 3, 2, 4}));
    // Cells (1, 0) and (1, 1) both hold gid 2, yet only the second is flipped. Flags therefore
    // belong to the cell and cannot be looked up by gid.
    EXPECT_EQ(road->flagsAt(1, 1), kH) << "flags are cleared for lookups but kept for drawing";
    EXPECT_EQ(road->flagsAt(1, 0), 0u);

    const TmxLayerData* water = map->getLayer("OverTrap");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->gidAt(0, 1), 6u);
    // One cell can carry several flags at once; a diagonal flip joined with another flip is how
    // the format expresses a rotated tile.
    EXPECT_EQ(water->flagsAt(0, 1), kD | kV);
    EXPECT_FLOAT_EQ(water->opacity, 0.5f);

    // Tile properties of both tilesets, the external one included, through the cleared gid.
    EXPECT_EQ(map->propertiesForGid(2).getInt("type", -1), 1);
    // The lookup masks the flip bits itself, so a caller may pass either a cleaned gid or a raw
    // cell value.
    EXPECT_EQ(map->propertiesForGid(2 | kH).getInt("type", -1), 1);
    EXPECT_TRUE(map->propertiesForGid(5).getBool("waterfall_flag"));
    EXPECT_TRUE(map->hasPropertiesForGid(5));
    EXPECT_FALSE(map->hasPropertiesForGid(6));
    EXPECT_FALSE(map->hasPropertiesForGid(1));

    const TmxTileset* waterSet = map->tilesetForGid(6);
    ASSERT_NE(waterSet, nullptr);
    EXPECT_EQ(waterSet->name, "water");
    // Local id 1 is the second tile of the first row: x = margin 1 + tile 32 + spacing 2 = 35, and
    // y = margin 1. Ignoring margin and spacing would give (32, 0).
    EXPECT_EQ(waterSet->sourceRectForLocalId(1), Rect(35, 1, 32, 32)) << "margin and spacing honoured";
    EXPECT_FALSE(waterSet->imagePath.empty());
    EXPECT_EQ(map->tilesetForGid(4)->name, "ground");

    const TmxObjectGroup* player = map->getObjectGroup("Player");
    ASSERT_NE(player, nullptr);
    // An object is handed out as a property set, so its position is read with the same getters as
    // its custom properties.
    const TmxProperties* heroine = player->getObject("Player");
    ASSERT_NE(heroine, nullptr);
    EXPECT_TRUE(heroine->getBool("flipX"));
    EXPECT_FLOAT_EQ(heroine->getFloat("x"), 32.0f);
    EXPECT_FLOAT_EQ(heroine->getFloat("y"), 32.0f);
}

// A file added to this list must describe the same 3 x 2 map, because the whole test body runs
// against it.
INSTANTIATE_TEST_SUITE_P(Encodings, TmxEncodingTest,
                         ::testing::Values("encoding_csv.tmx", "encoding_base64.tmx", "encoding_zlib.tmx",
                                           "encoding_gzip.tmx"));

TEST_F(TmxReaderTest, OutsideTheMapEveryLookupIsEmpty) {
    auto map = TmxReader::load("encoding_csv.tmx");
    ASSERT_NE(map, nullptr);
    const TmxLayerData* road = map->getLayer("Road");
    ASSERT_NE(road, nullptr);
    struct Case {
        int column, row;
    };
    // Column 3 shows why both coordinates need their own check: in a layer 3 wide, index 0 * 3 + 3
    // is still inside the array and holds gid 3 of cell (0, 1). Testing the index alone would
    // return that neighbour instead of 0.
    for (Case c : {Case{-1, 0}, Case{3, 0}, Case{0, 2}, Case{0, -1}, Case{-100000, 100000}}) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        EXPECT_EQ(road->gidAt(c.column, c.row), 0u);
        EXPECT_EQ(road->flagsAt(c.column, c.row), 0u);
        // Gid 0 gives an empty property set rather than a null, so a lookup can be chained
        // straight from gidAt without a test in between.
        EXPECT_TRUE(map->propertiesForGid(road->gidAt(c.column, c.row)).empty());
    }
    // Gid 0 means an empty cell and belongs to no tileset. Unlike the property lookup, this one
    // answers with null, which callers have to check.
    EXPECT_EQ(map->tilesetForGid(0), nullptr);
    EXPECT_EQ(map->tilesetForGid(7), nullptr) << "gid beyond the last tileset's count";
}

// The file measures y downward to an object's top edge, while the game measures y upward to its
// bottom edge. The result is (map height - group offset - y - height) / csf, with the pixel height
// of the map being 640 here.
TEST_F(TmxReaderTest, ObjectGeometryIsInMapPointsFromTheBottom) {
    struct Case {
        // Divisor that turns file pixels into points; it is passed as the second argument of load.
        float csf;
        const char* group;
        const char* object;
        float x, y, width, height;
    };
    // The second row is the first divided by 2, size included: 32 / 2 = 16 and 544 / 2 = 272. In
    // the third row the group offset counts in tiles of 32 px, so 1 x 2 tiles moves the object 32
    // right and 64 down before y is flipped.
    const Case cases[] = {
        {1.0f, "set_DoorKey", "key", 32, 544, 32, 32}, // 640 - 64 - 32
        {2.0f, "set_DoorKey", "key", 16, 272, 16, 16},
        {1.0f, "shifted", "box", 32, 560, 32, 16},  // group offset of 1 x 2 tiles: 640 - 0 - 64 - 16
        {1.0f, "points", "spot", 40, 540, 0, 0},    // a point object has no size
        {1.0f, "override", "clash", 10, 616, 4, 4}, // the geometry wins over a custom "x"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " at csf " << c.csf);
        auto map = TmxReader::load("objects.tmx", c.csf);
        ASSERT_NE(map, nullptr);
        const TmxObjectGroup* group = map->getObjectGroup(c.group);
        ASSERT_NE(group, nullptr);
        const TmxProperties* object = group->getObject(c.object);
        ASSERT_NE(object, nullptr);
        EXPECT_FLOAT_EQ(object->getFloat("x"), c.x);
        EXPECT_FLOAT_EQ(object->getFloat("y"), c.y);
        EXPECT_FLOAT_EQ(object->getFloat("width"), c.width);
        EXPECT_FLOAT_EQ(object->getFloat("height"), c.height);
    }
}

TEST_F(TmxReaderTest, ObjectGroupsKeepOrderNamesAndProperties) {
    auto map = TmxReader::load("objects.tmx");
    ASSERT_NE(map, nullptr);
    const TmxObjectGroup* keys = map->getObjectGroup("set_DoorKey");
    ASSERT_NE(keys, nullptr);
    // Groups of one name are not merged: the count stays at the first group's two objects, and a
    // name that this group lacks gives null.
    ASSERT_EQ(keys->objects.size(), 2u) << "the first of two groups with one name wins";
    EXPECT_EQ(keys->objects[0].getString("name"), "key");
    EXPECT_EQ(keys->objects[1].getString("name"), "second");
    EXPECT_EQ(keys->properties.getString("note"), "keys");
    EXPECT_EQ(keys->getObject("impostor"), nullptr);
    EXPECT_EQ(map->getObjectGroup("missing"), nullptr);

    const TmxObjectGroup* shifted = map->getObjectGroup("shifted");
    ASSERT_NE(shifted, nullptr);
    // The group keeps its offset in tiles as well, although the objects' positions already include
    // it. Adding it to an object's x or y again would shift the object twice.
    EXPECT_FLOAT_EQ(shifted->offsetTilesX, 1.0f);
    EXPECT_FLOAT_EQ(shifted->offsetTilesY, 2.0f);

    const TmxProperties* clash = map->getObjectGroup("override")->getObject("clash");
    ASSERT_NE(clash, nullptr);
    // Custom properties and built-in attributes have no single order of precedence. A custom type
    // beats the attribute, whereas for x the geometry beats the custom value, as the geometry test
    // checks on this same object.
    EXPECT_EQ(clash->getString("type"), "Boss") << "a custom type replaces the attribute";
    EXPECT_EQ(clash->getInt("id"), 9000);
}

// Points count up from the bottom left and tile rows count down from the top, so both directions
// of the conversion flip y. Scale 2 makes a mix-up of pixels and points visible.
TEST_F(TmxReaderTest, PointToTileAndTileRectangles) {
    auto map = TmxReader::load("objects.tmx", 2.0f); // 10 x 20 tiles of 32 px
    ASSERT_NE(map, nullptr);
    struct Case {
        Vec2 point;
        TmxTileCoord tile;
    };
    // The last case works out as -20 * 2 / 32 = -1.25, which becomes -1, and (640 - 660) / 32 =
    // -0.625, which becomes 0. Because fractions are cut toward zero, a point less than one tile
    // outside the left or top edge still reports column or row 0. A result of 0 is thus no proof
    // that the point is on the map.
    const Case cases[] = {
        {{40, 100}, {2, 13}}, // 80 / 32 = 2.5; (640 - 200) / 32 = 13.75
        {{0, 320}, {0, 0}},   // top edge of the map
        {{0, 0}, {0, 20}},    // the bottom edge lies on the row below the map
        {{-10, 0}, {0, 20}},  // toward zero, not floor: -0.625 -> 0
        {{-20, 330}, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(map->tileCoordForPoint(c.point), c.tile);
    }
    EXPECT_EQ(map->tileRectAt(2, 13), Rect(32, 96, 16, 16)); // (2*32, (20-13-1)*32) / 2
    // Row 19 is the last of 20, so its rectangle rests on y = 0: (20 - 19 - 1) * 32 / 2.
    EXPECT_EQ(map->tileRectAt(0, 19), Rect(0, 0, 16, 16));
    // 10 * 32 / 2 = 160 and 20 * 32 / 2 = 320.
    EXPECT_EQ(map->sizeInPoints(), Size(160, 320));
}

TEST_F(TmxReaderTest, ExternalTilesetFoundByBareNameThroughSearchPaths) {
    // maps/searched.tmx names "water.tsx", which is not beside it but in the asset root.
    auto map = TmxReader::load("maps/searched.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->propertiesForGid(1).getBool("waterfall_flag"));
    ASSERT_NE(map->tilesetForGid(1), nullptr);
    EXPECT_FALSE(map->tilesetForGid(1)->imagePath.empty()) << "the picture is found beside the .tsx";
}

TEST(TmxPropertiesTest, ConversionsFollowTheFileConventions) {
    // The name given here identifies the file in the once-only logging checked further down.
    TmxProperties p("conversions.tmx");
    // Of these texts only "0" and "false" read as false. Any change that makes "no" or the empty
    // text false would alter how existing maps behave.
    const std::pair<const char*, bool> bools[] = {{"0", false},   {"false", false}, {"1", true},
                                                  {"true", true}, {"no", true},     {"", true}};
    for (const auto& [text, expected] : bools) {
        p.set("flag", text);
        // The fallback is the opposite of the expected value, so a conversion that ignored the
        // text and returned the fallback would fail.
        EXPECT_EQ(p.getBool("flag", !expected), expected) << '"' << text << '"';
    }
    EXPECT_TRUE(p.getBool("missing", true));
    EXPECT_FALSE(p.getBool("missing", false));

    p.set("count", "12");
    p.set("ratio", "1.5");
    p.set("signed", "-3");
    p.set("word", "abc");
    EXPECT_EQ(p.getInt("count"), 12);
    EXPECT_FLOAT_EQ(p.getFloat("ratio"), 1.5f);
    EXPECT_EQ(p.getInt("signed"), -3);
    EXPECT_EQ(p.getInt("missing", 7), 7);

    // A number that cannot be read gives the caller's fallback each time, but is reported the
    // first time only. This keeps a property that is read over and over from flooding the log.
    long before = Log::problemCount();
    EXPECT_EQ(p.getInt("word", 42), 42);
    EXPECT_EQ(Log::problemCount(), before + 1);
    EXPECT_EQ(p.getInt("word", 42), 42);
    EXPECT_EQ(Log::problemCount(), before + 1) << "logged once per file and property";
    EXPECT_FLOAT_EQ(p.getFloat("ratio_missing", 0.25f), 0.25f);
}

// Properties store text, so a float has to survive being written and read back. EXPECT_EQ instead
// of EXPECT_FLOAT_EQ demands the identical value; 0.1f and 1/3 would expose a format with too few
// digits.
TEST(TmxPropertiesTest, FloatTextRoundTrips) {
    for (float value : {0.0f, 544.0f, 0.1f, 1.0f / 3.0f, -272.5f}) {
        TmxProperties p;
        p.set("v", TmxProperties::formatFloat(value));
        EXPECT_EQ(p.getFloat("v"), value);
    }
}

// Fixes the orientation to orthogonal, which is why the isometric cases write their own map
// element. The pieces are pasted in unescaped, so they must already be valid XML.
std::string mapText(const std::string& mapAttributes, const std::string& body) {
    return R"(<?xml version="1.0"?><map orientation="orthogonal" )" + mapAttributes + ">" + body + "</map>";
}

// Two cells in one row. Binary layer data must therefore decode to exactly 2 * 4 = 8 bytes, and
// CSV data must list two numbers.
const std::string kSize = R"(width="2" height="1" tilewidth="32" tileheight="32")";
// Defines gids 1 to 4, a 2 x 2 grid of 32 px tiles in a 64 x 64 picture. A map using it loads
// without a log line only if ground.png is found.
const std::string kTileset = R"(<tileset firstgid="1" name="g" tilewidth="32" tileheight="32" tilecount="4"
    columns="2"><image source="ground.png" width="64" height="64"/></tileset>)";

// The name is always Road, so using this helper twice in one map produces the duplicate-layer
// case.
std::string layer(const std::string& dataAttributes, const std::string& data) {
    return R"(<layer name="Road" width="2" height="1"><data )" + dataAttributes + ">" + data +
           "</data></layer>";
}

// A defect either refuses the file or leaves a usable map, and both outcomes must log exactly one
// line. A case should therefore contain one defect only, or the count no longer matches.
TEST_F(TmxReaderTest, BrokenFilesGiveNullOrADegradedMapWithOneLogLine) {
    struct Case {
        const char* what;
        std::string text;
        // Whether a map comes back in spite of the defect.
        bool loads;
    };
    // Some inputs depend on sizes. Cutting at 150 characters ends the text inside the tileset's
    // opening tag. "AQAAAA==" is valid base64 but yields 4 bytes, one cell, where the map needs 8.
    // 1001 * 1000 is just over a million cells. In the map with "9,9" two cells lie beyond gid 4,
    // yet a single line is expected for both.
    const Case cases[] = {
        {"truncated XML", mapText(kSize, kTileset + layer(R"(encoding="csv")", "1,2")).substr(0, 150), false},
        {"bad base64", mapText(kSize, kTileset + layer(R"(encoding="base64")", "AQAA*AAC")), false},
        {"base64 of the wrong length", mapText(kSize, kTileset + layer(R"(encoding="base64")", "AQAAAA==")),
         false},
        {"corrupt zlib",
         mapText(kSize, kTileset + layer(R"(encoding="base64" compression="zlib")", "eJz/////")), false},
        {"zstd", mapText(kSize, kTileset + layer(R"(encoding="base64" compression="zstd")", "KLUv/QBYAA==")),
         false},
        {"unknown encoding", mapText(kSize, kTileset + layer(R"(encoding="hex")", "0102")), false},
        {"too few CSV cells", mapText(kSize, kTileset + layer(R"(encoding="csv")", "1")), false},
        {"too many CSV cells", mapText(kSize, kTileset + layer(R"(encoding="csv")", "1,2,3")), false},
        {"bad CSV cell", mapText(kSize, kTileset + layer(R"(encoding="csv")", "1,x")), false},
        {"infinite", mapText(kSize + R"( infinite="1")", kTileset), false},
        {"isometric", R"(<map orientation="isometric" )" + kSize + "></map>", false},
        {"zero width", mapText(R"(width="0" height="1" tilewidth="32" tileheight="32")", ""), false},
        {"negative tile size", mapText(R"(width="2" height="1" tilewidth="-32" tileheight="32")", ""), false},
        {"too many cells", mapText(R"(width="1001" height="1000" tilewidth="32" tileheight="32")", ""),
         false},
        {"missing tsx", mapText(kSize, R"(<tileset firstgid="1" source="nowhere.tsx"/>)"), false},
        {"image collection", mapText(kSize, R"(<tileset firstgid="1" name="c" tilewidth="32" tileheight="32">
             <tile id="0"><image source="a.png" width="32" height="32"/></tile></tileset>)"),
         false},
        {"layer not the map's size",
         mapText(kSize, R"(<layer name="Road" width="1" height="1"><data encoding="csv">1</data></layer>)"),
         false},
        {"missing picture",
         mapText(kSize,
                 R"(<tileset firstgid="1" name="g" tilewidth="32" tileheight="32" tilecount="4" columns="2">
             <image source="absent.png" width="64" height="64"/></tileset>)" +
                     layer(R"(encoding="csv")", "1,2")),
         true},
        {"gid beyond every tileset", mapText(kSize, kTileset + layer(R"(encoding="csv")", "9,9")), true},
        {"duplicate layer",
         mapText(kSize, kTileset + layer(R"(encoding="csv")", "1,2") + layer(R"(encoding="csv")", "3,3")),
         true},
        {"other render order", mapText(kSize + R"( renderorder="left-up")", kTileset), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long before = Log::problemCount();
        // The map comes from the text; the path supplies the folder in which picture and tileset
        // names are looked up.
        auto map = TmxReader::parse(c.text, tmxtest::fixtureDir() + "/broken.tmx");
        EXPECT_EQ(map != nullptr, c.loads);
        EXPECT_EQ(Log::problemCount(), before + 1);
    }
}

// A separate encoder for building test data, so that a mistake in TmxDataDecoder cannot cancel
// itself out. Three bytes become four characters: {1, 2, 3, 4} gives "AQID" and then "BA==".
std::string base64(const std::vector<uint8_t>& bytes) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Counts the bytes left for this group. A final single byte 4 makes the chunk 0x040000,
        // whose top two six-bit parts are 1 and 0, hence "BA" with two padding signs.
        size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t chunk = uint32_t(bytes[i]) << 16;
        chunk |= n > 1 ? uint32_t(bytes[i + 1]) << 8 : 0;
        chunk |= n > 2 ? uint32_t(bytes[i + 2]) : 0;
        out += alphabet[(chunk >> 18) & 63];
        out += alphabet[(chunk >> 12) & 63];
        // Padding keeps the length a multiple of 4, which the decoder insists on.
        out += n > 1 ? alphabet[(chunk >> 6) & 63] : '=';
        out += n > 2 ? alphabet[chunk & 63] : '=';
    }
    return out;
}

/// A layer of `columns` x `rows` empty cells as base64 zlib: a few kilobytes however large the layer.
std::string zlibLayer(const std::string& name, int columns, int rows) {
    // Widened to size_t before multiplying so that the product is not computed in int. A cell
    // takes 4 bytes, so 1000 x 1000 cells need 4,000,000.
    std::vector<uint8_t> cells(size_t(columns) * size_t(rows) * 4, 0);
    // compress needs a buffer of worst-case size and reports the length really used through the
    // same variable.
    uLongf size = compressBound(uLong(cells.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, cells.data(), uLong(cells.size()));
    // Without trimming, the unused end of the buffer would be encoded along with the stream.
    packed.resize(size);
    // Writes no width or height, so the layer takes the map's size. The columns and rows passed in
    // must match that map.
    return R"(<layer name=")" + name + R"("><data encoding="base64" compression="zlib">)" + base64(packed) +
           "</data></layer>";
}

// Builds the nesting with loops instead of recursion, so even 200000 levels cost this helper no
// stack.
std::string nestedGroups(int depth, const std::string& inside) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<group>";
    }
    text += inside;
    for (int i = 0; i < depth; ++i) {
        text += "</group>";
    }
    return text;
}

/// `count` layers of a million empty cells, named L1, L2, ...
std::string millionCellLayers(int count) {
    std::string text;
    // The numbers keep the names distinct. Equal names would log a duplicate-layer line, and the
    // four-layer case expects none.
    for (int i = 1; i <= count; ++i) {
        text += zlibLayer("L" + std::to_string(i), 1000, 1000);
    }
    return text;
}

// Files made to exhaust memory, stack or integer range are refused with one line, before any of it
// is allocated.
TEST_F(TmxReaderTest, HostileFilesAreRefusedWithOneLogLine) {
    // Exactly a million cells, which is accepted; the 1001 x 1000 map in the broken-file test is
    // refused.
    const std::string kMillion = R"(width="1000" height="1000" tilewidth="32" tileheight="32")";
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    };
    // (2^32 + 1) * (2^32 - 1) = 2^64 - 1, which reads as -1 in signed 64 bits. Tile width plus
    // spacing, 2147483000 + 1000, exceeds the int maximum of 2147483647. The layer pair brackets a
    // limit on cells summed over the map, since each layer alone is acceptable. For the huge
    // picture, (2147483647 + 5) / 6 gives 357913942 columns, a sum and later a product that do not
    // fit in int.
    const Case cases[] = {
        // columns * rows wraps to -1; the layer, taking the map's size, would reserve 2^64 - 1 cells.
        {"sides whose product overflows",
         mapText(R"(width="4294967297" height="4294967295" tilewidth="32" tileheight="32")",
                 kTileset + R"(<layer name="Road"><data encoding="csv">1</data></layer>)"),
         false},
        {"one side beyond the cap",
         mapText(R"(width="2000000" height="1" tilewidth="32" tileheight="32")", ""), false},
        {"tileset tile width near the int limit",
         mapText(kSize,
                 R"(<tileset firstgid="1" name="g" tilewidth="2147483000" tileheight="32" spacing="1000">
             <image source="ground.png" width="64" height="64"/></tileset>)"),
         false},
        {"tileset spacing near the int limit",
         mapText(kSize, R"(<tileset firstgid="1" name="g" tilewidth="32" tileheight="32" spacing="2147483000">
             <image source="ground.png" width="64" height="64"/></tileset>)"),
         false},
        {"200000 nested groups", mapText(kSize, nestedGroups(200000, "")), false},
        {"five layers of a million cells", mapText(kMillion, kTileset + millionCellLayers(5)), false},
        {"four layers of a million cells", mapText(kMillion, kTileset + millionCellLayers(4)), true},
        // A picture size near the int limit still derives its columns and tile count.
        {"huge picture",
         mapText(kSize, R"(<tileset firstgid="1" name="g" tilewidth="1" tileheight="1" spacing="5">
             <image source="ground.png" width="2147483647" height="2147483647"/></tileset>)"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long before = Log::problemCount();
        auto map = TmxReader::parse(c.text, tmxtest::fixtureDir() + "/hostile.tmx");
        EXPECT_EQ(map != nullptr, c.loads);
        // Stricter than the broken-file test: here a map that loads must log nothing at all.
        EXPECT_EQ(Log::problemCount(), before + (c.loads ? 0 : 1));
    }
}

// Inputs the fuzz program found, kept as it found them.
TEST_F(TmxReaderTest, InputsFoundByFuzzingAreRefusedWithOneLogLine) {
    for (const char* name : {"map-sides-overflow.tmx"}) {
        SCOPED_TRACE(name);
        std::optional<std::vector<uint8_t>> bytes =
            FileUtils::getInstance()->readFile(tmxtest::fixtureDir() + "/fuzz-found/" + name);
        // Stops here if the input file cannot be read, so that a missing fixture is not mistaken
        // for a refused map.
        ASSERT_TRUE(bytes);
        long before = Log::problemCount();
        // Built from the iterator range so that zero bytes inside the input reach the parser
        // instead of ending the string.
        EXPECT_EQ(TmxReader::parse(std::string(bytes->begin(), bytes->end()), "/nowhere/fuzz.tmx"), nullptr);
        EXPECT_EQ(Log::problemCount(), before + 1);
    }
}

// The depth limit is inclusive: exactly kMaxGroupDepth groups still load. The layer at the bottom
// is found by its plain name, without the groups around it.
TEST_F(TmxReaderTest, GroupsNestedToTheLimitStillLoad) {
    std::string road = layer(R"(encoding="csv")", "1,2");
    auto map = TmxReader::parse(mapText(kSize, kTileset + nestedGroups(TmxReader::kMaxGroupDepth, road)),
                                tmxtest::fixtureDir() + "/deep.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->getLayer("Road"), nullptr);
}

// The group has the bad y offset and the layer the bad x offset. Both are zeroed where they are
// read, since adding nan or inf to another offset would spoil the sum too.
TEST_F(TmxReaderTest, AnOffsetThatIsNotANumberCountsAsZeroWithALogLine) {
    for (const char* offset : {"nan", "inf", "-inf"}) {
        SCOPED_TRACE(offset);
        long before = Log::problemCount();
        std::string text = mapText(
            kSize, kTileset + R"(<group offsety=")" + offset + R"(">)" + R"(<layer name="Road" offsetx=")" +
                       offset + R"(" width="2" height="1"><data encoding="csv">1,2</data></layer>)" +
                       "</group>");
        auto map = TmxReader::parse(text, tmxtest::fixtureDir() + "/offsets.tmx");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getLayer("Road")->offsetX, 0.0f);
        EXPECT_EQ(map->getLayer("Road")->offsetY, 0.0f);
        // One line for the group's attribute and one for the layer's.
        EXPECT_EQ(Log::problemCount(), before + 2);
    }
}

TEST_F(TmxReaderTest, DegradedMapsStillAnswerQueries) {
    auto missingPicture = TmxReader::parse(
        mapText(kSize,
                R"(<tileset firstgid="1" name="g" tilewidth="32" tileheight="32" tilecount="4" columns="2">
            <image source="absent.png" width="64" height="64"/><tile id="1"><properties>
            <property name="type" value="1"/></properties></tile></tileset>)" +
                    layer(R"(encoding="csv")", "1,2")),
        tmxtest::fixtureDir() + "/degraded.tmx");
    ASSERT_NE(missingPicture, nullptr);
    // Gid 2 is local id 1 of a tileset that starts at 1, the tile that carries the type property.
    // Tile data stays usable although the picture is gone.
    EXPECT_EQ(missingPicture->getLayer("Road")->gidAt(1, 0), 2u);
    EXPECT_EQ(missingPicture->propertiesForGid(2).getInt("type"), 1);
    // An empty path is how a caller can tell that the tileset has no picture to draw.
    EXPECT_TRUE(missingPicture->tilesetForGid(1)->imagePath.empty());

    auto duplicate = TmxReader::parse(
        mapText(kSize, kTileset + layer(R"(encoding="csv")", "1,2") + layer(R"(encoding="csv")", "3,3")),
        tmxtest::fixtureDir() + "/degraded.tmx");
    ASSERT_NE(duplicate, nullptr);
    // The layers start with 1 and 3, so the value shows which of them was kept.
    EXPECT_EQ(duplicate->getLayer("Road")->gidAt(0, 0), 1u) << "the first layer of a name wins";
}

TEST_F(TmxReaderTest, WhatTheFileWroteStaysReadableForCheckingTools) {
    const std::string text = mapText(kSize, kTileset + R"(<layer name="Road" width="2" height="1"><properties>
                <property name="speed" type="int" value="3"/><property name="label" value="x"/>
              </properties><data encoding="csv">1,2</data></layer>
            <layer name="Hidden" width="2" height="1" visible="0"><data encoding="csv">1,1</data></layer>
            <group name="folder" visible="0">
              <layer name="InHiddenGroup" width="2" height="1"><data encoding="csv">1,1</data></layer>
            </group>
            <layer name="Packed" width="2" height="1"><data encoding="base64">AQAAAAIAAAA=</data></layer>
            <objectgroup name="set_Box" x="1" y="0">
              <object name="sized" x="8" y="4" width="16" height="12">
                <properties><property name="box_id" type="int" value="7"/></properties></object>
              <object name="bare" x="3" y="5"/>
            </objectgroup>)");
    // Filled beforehand so that the check below proves a successful parse clears the text, not
    // merely that nobody wrote to it.
    std::string failure = "left over";
    auto map = TmxReader::parse(text, tmxtest::fixtureDir() + "/tools.tmx", 2.0f, &failure);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(failure, "") << "a map that loads leaves no reason";

    // InHiddenGroup is not marked invisible itself; it is hidden through its group. Hidden layers
    // are reported by name and left out of layers().
    EXPECT_EQ(map->hiddenLayers(), (std::vector<std::string>{"Hidden", "InHiddenGroup"}));
    ASSERT_EQ(map->layers().size(), 2u);
    EXPECT_EQ(map->layers()[0].encoding, "csv");
    EXPECT_EQ(map->layers()[1].encoding, "base64");
    EXPECT_EQ(map->layers()[1].compression, "");
    const TmxProperties& roadProperties = map->layers()[0].properties;
    EXPECT_EQ(roadProperties.declaredType("speed"), "int");
    EXPECT_EQ(roadProperties.declaredType("label"), "") << "no type attribute: a string";
    EXPECT_EQ(roadProperties.declaredType("absent"), "");

    const TmxObjectGroup* boxes = map->getObjectGroup("set_Box");
    ASSERT_NE(boxes, nullptr);
    // frames and objects run in parallel: the same index means the same object in both.
    ASSERT_EQ(boxes->frames.size(), boxes->objects.size());
    // For comparison, with scale 2 and a group offset of one tile the points view of this object
    // is x = (32 + 8) / 2 = 20 and y = (32 - 4 - 12) / 2 = 8.
    const TmxObjectFrame& sized = boxes->frames[0];
    // As written: file pixels, y down, neither the group offset nor the content scale applied.
    EXPECT_FLOAT_EQ(sized.x, 8.0f);
    EXPECT_FLOAT_EQ(sized.y, 4.0f);
    EXPECT_FLOAT_EQ(sized.width, 16.0f);
    EXPECT_FLOAT_EQ(sized.height, 12.0f);
    EXPECT_TRUE(sized.hasWidth && sized.hasHeight);
    EXPECT_FLOAT_EQ(boxes->objects[0].getFloat("width"), 8.0f) << "the game's view stays in points";
    EXPECT_EQ(boxes->objects[0].declaredType("box_id"), "int") << "an object keeps its custom types";
    // The flags tell an attribute that was not written from one written as 0.
    EXPECT_FALSE(boxes->frames[1].hasWidth || boxes->frames[1].hasHeight);
    EXPECT_FLOAT_EQ(boxes->frames[1].y, 5.0f);

    const std::string refused = R"(<map orientation="isometric" )" + kSize + "></map>";
    // The same string is passed again and now receives the reason for the refusal.
    EXPECT_EQ(TmxReader::parse(refused, tmxtest::fixtureDir() + "/refused.tmx", 1.0f, &failure), nullptr);
    EXPECT_NE(failure.find("orthogonal only"), std::string::npos) << failure;
}

TEST_F(TmxReaderTest, MissingFileLogsOnceAndGivesNull) {
    long before = Log::problemCount();
    EXPECT_EQ(TmxReader::load("stage9_9_9.tmx"), nullptr);
    EXPECT_EQ(Log::problemCount(), before + 1);
}

// Map files commonly wrap and indent their data, so whitespace may appear anywhere, even within a
// group of four. The length rule applies to what remains after it is skipped.
TEST(TmxDataDecoderTest, Base64SkipsWhitespaceAndRejectsJunk) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(TmxDataDecoder::decodeBase64(" AQ\nID\tBA== ", bytes, error));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(TmxDataDecoder::decodeBase64("AQID=A==", bytes, error)) << "data after padding";
    EXPECT_FALSE(TmxDataDecoder::decodeBase64("AQI", bytes, error)) << "not a multiple of 4";
}

// The length asked for must match exactly. A longer stream would overrun the cells and a shorter
// one, as with 12, would leave some unset.
TEST(TmxDataDecoderTest, InflateRefusesAStreamOfAnotherLength) {
    // zlib of 8 zero bytes; asking for 4 must fail rather than write past the cells.
    std::vector<uint8_t> compressed, bytes;
    std::string error;
    ASSERT_TRUE(TmxDataDecoder::decodeBase64("eJxjYIAAAAAIAAE=", compressed, error));
    EXPECT_TRUE(TmxDataDecoder::inflate(compressed, 8, bytes, error)) << error;
    EXPECT_FALSE(TmxDataDecoder::inflate(compressed, 4, bytes, error));
    EXPECT_FALSE(TmxDataDecoder::inflate(compressed, 12, bytes, error));
}

} // namespace

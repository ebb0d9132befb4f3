// The content checker's rules on small fixtures: each case holds one fault (or none) and names the
// finding it must produce, so a rule that stops firing, or fires on sound content, fails here.
#include "AssetIndex.h"
#include "ContentChecker.h"
#include "FontCoverage.h"
#include "MapValidator.h"
#include "StringTableChecker.h"
#include "TmxFixture.h"
#include "game/stage/StageMapFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace contentcheck;
using namespace contentfixture;
namespace fs = std::filesystem;

namespace {

// Searches the formatted line, not single fields, so a case may quote the file, the message or a
// piece spanning both.
bool mentions(const Findings& findings, const std::string& text) {
    for (const Finding& f : findings.all()) {
        if (Findings::line(f).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Joins the findings for failure messages, so that a failed expectation shows what the checker
// reported instead.
std::string allLines(const Findings& findings) {
    std::string out;
    for (const Finding& f : findings.all()) {
        out += Findings::line(f) + "\n";
    }
    return out;
}

// Appends the highest byte first, the order PNG uses: 288 becomes 00 00 01 20. The mask keeps each
// step to one byte.
void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        s += char((v >> shift) & 0xFF);
    }
}

// The signature and header chunk of a PNG (all the checker reads), optionally with a broken CRC.
void writePngHeader(const fs::path& path, int w, int h, bool goodCrc = true) {
    // The chunk text starts with its type because the CRC covers type and data, but not the length
    // field in front of them.
    std::string chunk = "IHDR";
    put32(chunk, uint32_t(w));
    put32(chunk, uint32_t(h));
    // The length is given explicitly: built from the bare literal, the string would end at its
    // first zero byte.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    std::string file = "\x89PNG\r\n\x1a\n";
    // The length field counts the data alone: 4 bytes of width, 4 of height and the 5 above make
    // 13, without the 4 of the type.
    put32(file, 13);
    file += chunk;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size()));
    // Flipping the lowest bit is enough to make the stored checksum differ from the computed one,
    // while the sizes stay readable.
    put32(file, uint32_t(goodCrc ? crc : crc ^ 1));
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file;
}

// A directory that lives as long as the object. Its name comes from the running test, so it must
// be created inside a test body, and one per test at most: a second would get the same path and
// wipe the first one's files.
class TempRoot {
public:
    TempRoot() {
        path_ = fs::temp_directory_path() /
                ("contentcheck_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left behind, since its destructor never ran and
        // stale files would mix with the new fixture.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempRoot() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

// Each case departs from one sound map, either in its object groups or in the options for layers
// and tiles. The validator gets the same assets and ids throughout, so a difference in the
// findings comes from the map alone.
TEST(MapValidator, ReportsEachBrokenRule) {
    TempRoot root;
    writePngHeader(root.path() / "MapChip/Stage1/mapchip_1.png", 288, 32);
    Findings indexFindings;
    AssetIndex assets;
    ASSERT_TRUE(assets.load(root.path(), indexFindings));
    // These are the ids the maps may refer to. The faulty cases use ones outside them: monster
    // 102, board 12, skill 7 and trap type 4.
    SeedIds ids;
    ids.monsters = {101};
    ids.boards = {11};
    ids.tutorials = {1};
    ids.skills = {1};
    ids.ooparts = {5};
    ids.traps = {1};
    const std::vector<std::string> grid = {"#......#", "#=/===E#", "########"};
    // Puts each box on the same tile, column 2 of row 1, and leaves the kind's own properties to
    // the caller, so a case can omit or spoil exactly one of them.
    auto box = [](int id, int kind, const std::string& more = "") {
        return point("box", 2, 1, intProp("box_id", id) + intProp("kind", kind) + more);
    };
    // The smallest sound set of groups: one box holding a known skill, and the monster and board
    // groups, which must exist but may be empty.
    const std::string required = group("set_Box", box(1, 0, intProp("item_id", 1))) +
                                 group("set_Monster", "") + group("set_Board", "");
    struct Case {
        const char* name;
        std::string groups;
        TmxOptions options;
        const char* finding; // "" = the map is sound
    };
    // Each option set spoils one thing about the layers or tiles: Steps is left out, Road is
    // hidden, a step tile has "kind" in place of "type", and a waterfall tile has a speed but no
    // flag.
    TmxOptions noSteps;
    noSteps.layers = {"Road", "Foreground", "Exit", "Collision"};
    TmxOptions hiddenRoad;
    hiddenRoad.invisibleLayer = "Road";
    TmxOptions untypedStep;
    untypedStep.stepTypeRight = "<property name=\"kind\" type=\"int\" value=\"1\"/>";
    TmxOptions unflaggedFall;
    unflaggedFall.waterfall = "<property name=\"speed\" type=\"int\" value=\"2\"/>";
    const std::string withWaterfall = "#..|...#"; // replaces the top row for the waterfall case
    // Where a case replaces a required group, it supplies the others itself, so the named fault
    // stands alone. The relic box without a world sits beside a sound box, which keeps the map
    // from also lacking a countable one. A money range of 9 to 9 fails because the lower end must
    // be strictly smaller. The unknown monster case cuts the required text just before its monster
    // group, keeps the box in front and appends its own groups.
    const std::vector<Case> cases = {
        {"sound map", player(1, 1) + required, {}, ""},
        {"missing layer", player(1, 1) + required, noSteps, "lacks the required layer Steps"},
        {"invisible layer", player(1, 1) + required, hiddenRoad, "invisible"},
        {"step without type", player(1, 1) + required, untypedStep, "lacks the int property \"type\""},
        {"waterfall without flag", player(1, 1) + required, unflaggedFall, "waterfall_flag"},
        {"no Player", group("Player", "") + required, {}, "exactly one object named Player"},
        {"Player without flipX",
         group("Player", point("Player", 1, 1, "")) + required,
         {},
         "lacks the bool property \"flipX\""},
        {"group name typo",
         player(1, 1) + required + group("set_Boxes", ""),
         {},
         "is no group the stage reads"},
        {"missing group",
         player(1, 1) + group("set_Box", box(1, 0, intProp("item_id", 1))) + group("set_Board", ""),
         {},
         "lacks the required group set_Monster"},
        {"box id twice",
         player(1, 1) +
             group("set_Box", box(1, 0, intProp("item_id", 1)) +
                                  box(1, 3, intProp("money_from", 1) + intProp("money_to", 9))) +
             group("set_Monster", "") + group("set_Board", ""),
         {},
         "used twice"},
        {"money box range",
         player(1, 1) + group("set_Box", box(1, 3, intProp("money_from", 9) + intProp("money_to", 9))) +
             group("set_Monster", "") + group("set_Board", ""),
         {},
         "money_from < money_to"},
        {"relic box without world",
         player(1, 1) +
             group("set_Box", box(1, 0, intProp("item_id", 1)) + box(2, 4, intProp("item_id", 5))) +
             group("set_Monster", "") + group("set_Board", ""),
         {},
         "world_id"},
        {"only a relic of another world",
         player(1, 1) + group("set_Box", box(1, 4, intProp("item_id", 5) + intProp("world_id", 2))) +
             group("set_Monster", "") + group("set_Board", ""),
         {},
         "no countable box in world 1"},
        {"unknown skill",
         player(1, 1) + group("set_Box", box(1, 0, intProp("item_id", 7))) + group("set_Monster", "") +
             group("set_Board", ""),
         {},
         "item_id 7 is no skill"},
        {"unknown monster",
         player(1, 1) + required.substr(0, required.find("<objectgroup name=\"set_Monster\">")) +
             group("set_Monster",
                   point("m", 3, 1, "<property name=\"type\" value=\"Normal\"/>" + intProp("id", 102))) +
             group("set_Board", ""),
         {},
         "monster id 102 is not in the seed"},
        {"unknown board",
         player(1, 1) + group("set_Box", box(1, 0, intProp("item_id", 1))) + group("set_Monster", "") +
             group("set_Board", point("b", 3, 1, intProp("id", 12))),
         {},
         "board id 12"},
        {"unpaired warp",
         player(1, 1) + required + group("set_Warp", rect(64, 16, 32, 32, intProp("type", 3))),
         {},
         "warp type 3 has 1 ends"},
        {"trap type not in the seed",
         player(1, 1) + required + group("set_Trap", rect(64, 16, 32, 32, intProp("type", 4))),
         {},
         "trap type 4"},
        {"walkway without size",
         player(1, 1) + required +
             group("set_MovingWalkway",
                   "<object x=\"64\" y=\"0\"><properties>" + intProp("type", 2) + "</properties></object>"),
         {},
         "needs a width and a height"},
        {"int property with text",
         player(1, 1) +
             group("set_Box",
                   point("box", 2, 1, intProp("box_id", 1) + "<property name=\"kind\" value=\"zero\"/>")) +
             group("set_Monster", "") + group("set_Board", ""),
         {},
         "is no whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, so the waterfall row put in below does not carry over into the
        // cases after it.
        std::vector<std::string> g = grid;
        if (std::string(c.name) == "waterfall without flag") {
            g[0] = withWaterfall;
        }
        StageMap stage;
        // The name supplies dungeon 1 and stage 1 but no world, so the world is set by hand. The
        // relic case depends on it: its box belongs to world 2 and therefore does not count in
        // world 1.
        StageCatalog::parseName("stage1_1.tmx", stage);
        stage.worlds = {1};
        stage.map = std::make_shared<TmxMap>();
        // These maps break the game's rules, not the file format, so the reader has to accept each
        // of them before the validator is asked.
        ASSERT_TRUE(stage.map->loadFromText(tmx(g, c.groups, c.options)));
        Findings findings;
        MapValidator(assets, ids).check(stage, findings);
        // The sound map must give no finding at all, which catches rules that fire wrongly. The
        // other cases ask only that the expected text appears and tolerate further findings.
        if (std::string(c.finding).empty()) {
            EXPECT_TRUE(findings.empty()) << allLines(findings);
        } else {
            EXPECT_TRUE(mentions(findings, c.finding)) << allLines(findings);
        }
    }
}

// Covers maps that fail before any rule can be applied. The validator is still handed the map
// object after the failed load, and its finding has to carry the reader's reason.
TEST(MapValidator, AMapTheGamesReaderRefusesIsOneFindingWithItsReason) {
    const std::string sound = tmx({"#......#", "#=====E#", "########"}, standardGroups(1, 1));
    struct Case {
        const char* name;
        std::string from, to;
        const char* finding;
    };
    const std::vector<Case> cases = {
        {"not orthogonal", "orientation=\"orthogonal\"", "orientation=\"isometric\"", "orthogonal only"},
        {"infinite", "orientation=\"orthogonal\"", "orientation=\"orthogonal\" infinite=\"1\"", "infinite"},
        {"not CSV", "<data encoding=\"csv\">", "<data encoding=\"hex\">", "encoding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = sound;
        size_t at = text.find(c.from);
        // Guards the case itself: if the fixture's wording changed, nothing would be replaced and
        // the map would stay sound.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        StageMap stage;
        StageCatalog::parseName("stage1_1.tmx", stage);
        stage.worlds = {1};
        stage.map = std::make_shared<TmxMap>();
        EXPECT_FALSE(stage.map->loadFromText(text));
        // Assets and ids stay empty on purpose: a validator that went on after the failed load
        // could add findings about them, and the count of one below would not hold.
        AssetIndex assets;
        Findings findings;
        SeedIds ids;
        MapValidator(assets, ids).check(stage, findings);
        EXPECT_EQ(findings.all().size(), 1u) << allLines(findings);
        EXPECT_TRUE(mentions(findings, "cannot be read by the game's map reader")) << allLines(findings);
        EXPECT_TRUE(mentions(findings, c.finding)) << allLines(findings);
    }
}

// The first number is the dungeon, the second the stage and an optional third the world, which is
// 0 when absent. A "_map" ending marks the viewer variant. A missing stage number or anything
// after ".tmx" makes the name invalid.
TEST(StageCatalog, ParsesStageMapNames) {
    struct Case {
        const char* name;
        bool ok;
        int dungeon, stage, world;
        bool viewer;
    };
    const Case cases[] = {
        {"stage3_2.tmx", true, 3, 2, 0, false},    {"stage3_2_2.tmx", true, 3, 2, 2, false},
        {"stage3_2_map.tmx", true, 3, 2, 0, true}, {"stage3_2_2_map.tmx", true, 3, 2, 2, true},
        {"stage3.tmx", false, 0, 0, 0, false},     {"stage3_2.tmx.bak", false, 0, 0, 0, false}};
    for (const Case& c : cases) {
        StageMap m;
        ASSERT_EQ(StageCatalog::parseName(c.name, m), c.ok) << c.name;
        // For a refused name only the result counts; what parseName left in the fields is not
        // examined.
        if (c.ok) {
            EXPECT_EQ(m.dungeon, c.dungeon) << c.name;
            EXPECT_EQ(m.stage, c.stage) << c.name;
            EXPECT_EQ(m.world, c.world) << c.name;
            EXPECT_EQ(m.viewer, c.viewer) << c.name;
        }
    }
}

namespace {

// A pair of tables holding every required key, each text sound.
std::string soundTable() {
    std::string out;
    for (const std::string& key : StringTableChecker::requiredKeys()) {
        auto f = StringTableChecker::formatKeys().find(key);
        std::string text = "Text";
        if (f != StringTableChecker::formatKeys().end()) {
            // The conversions are stored without separators, two characters each, so the loop cuts
            // the string in pairs: "%s%d" turns the text into "Text %s %d". A conversion of
            // another length would be cut wrongly.
            for (std::size_t i = 0; i < f->second.size(); i += 2) {
                text += " " + f->second.substr(i, 2);
            }
        }
        out += "\"" + key + "\" = \"" + text + "\";\n";
    }
    return out;
}

} // namespace

TEST(StringTableChecker, ReportsEachFaultOfATable) {
    // Used for both languages, and built from the checker's own key lists, so a newly required key
    // enters the fixture without a change here.
    const std::string sound = soundTable();
    struct Case {
        const char* name;
        std::string ja; // appended to the sound table, or a replacement when it starts with "!"
        const char* finding;
    };
    // Most cases append one line to the sound table. Those that must alter or remove an entry, or
    // put bytes in front, start with "!" and bring the whole table. The wrong conversion replaces
    // 31 characters, the exact length of the entry up to its closing quote; the missing key is cut
    // through its line break, the + 1, so that no empty line remains.
    const std::vector<Case> cases = {
        {"sound tables", "", ""},
        {"byte-order mark", "!\xEF\xBB\xBF" + sound, "byte-order mark"},
        {"semicolon in a text", "\"EXTRA_A\" = \"one;two\";\n", "\";\" or \"=\""},
        {"equals sign in a text", "\"EXTRA_A\" = \"a=b\";\n", "\";\" or \"=\""},
        {"empty text", "\"EXTRA_A\" = \"\";\n", "empty text"},
        {"comment line", "/* note */\n", "is no \"KEY\" = \"text\"; entry"},
        {"key twice", "\"BUTTON_OK\" = \"Other\";\n", "key given twice"},
        {"percent in a plain text", "\"EXTRA_A\" = \"100%\";\n", "must hold no \"%\""},
        {"blank at the end of a text", "\"EXTRA_A\" = \"word \";\n", "starts or ends with a blank"},
        {"line break in a literal key", "\"EXTRA_A\" = \"two\\nlines\";\n", "shows literally"},
        {"wrong conversion",
         "!" + std::string(sound).replace(sound.find("\"STAGE_GET_MESSAGE\" = \"Text %s\""), 31,
                                          "\"STAGE_GET_MESSAGE\" = \"Text %d\""),
         "format must hold %s"},
        {"key only in ja", "\"EXTRA_B\" = \"Only here\";\n", "en: lacks the key EXTRA_B"},
        {"required key missing",
         "!" + std::string(sound).replace(sound.find("\"BUTTON_GIVEUP\""),
                                          sound.find('\n', sound.find("\"BUTTON_GIVEUP\"")) + 1 -
                                              sound.find("\"BUTTON_GIVEUP\""),
                                          ""),
         "ja: lacks the required key BUTTON_GIVEUP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "!" is removed before the checker sees the text; without it the case is added after
        // the sound entries, which is how BUTTON_OK comes to be given twice.
        std::string ja = c.ja.rfind("!", 0) == 0 ? c.ja.substr(1) : sound + c.ja;
        std::string en = sound;
        // Keys added to ja for a case also go into en, unless the case is about a missing key.
        if (c.ja.rfind("!", 0) != 0 && std::string(c.name) != "key only in ja" &&
            c.ja.find("EXTRA_A") != std::string::npos) {
            // The English text is a sound one, so the key sets match and the expected finding can
            // come only from the Japanese text.
            en += "\"EXTRA_A\" = \"Sound\";\n";
        }
        Findings findings;
        StringTableChecker().checkTexts(ja, en, findings);
        if (std::string(c.finding).empty()) {
            EXPECT_TRUE(findings.empty()) << allLines(findings);
        } else {
            EXPECT_TRUE(mentions(findings, c.finding)) << allLines(findings);
        }
    }
}

// The result joins the conversions in reading order without separators. An escaped percent sign is
// kept as "%%", so it takes part in a comparison of two texts, and a lone one at the end comes
// back as a single "%".
TEST(StringTableChecker, ListsConversionsInOrder) {
    EXPECT_EQ(StringTableChecker::conversions("Stage %d of %s: %d%%"), "%d%s%d%%");
    EXPECT_EQ(StringTableChecker::conversions("50%"), "%");
    EXPECT_EQ(StringTableChecker::conversions("no percent"), "");
}

TEST(FontCoverage, NamesEachCharacterWithoutAGlyph) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Both fonts come from the system, not from the fixture, so the test is skipped on a machine
    // that lacks either one.
    if (!fs::exists(dejavu) || !fs::exists("/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf")) {
        GTEST_SKIP() << "needs fonts-dejavu-core and fonts-dotgothic16";
    }
    FontCoverage fonts;
    Findings findings;
    // Candidates are separated by "|" and tried from the left: the first path does not exist, so
    // the second becomes the face.
    ASSERT_TRUE(
        fonts.resolveFromText("PixelMplus12-Bold.ttf = /nonexistent.ttf | " + dejavu + "\n", findings));
    EXPECT_EQ(fonts.facePath(), dejavu);
    EXPECT_FALSE(fonts.fallbackPath().empty()); // the pixel font stands in for the kana
    // Latin from the face, kana from the fallback; a private-use character from neither.
    fonts.check({{"table:OK", "Abc あ"}, {"table:BAD", "x\xEE\x80\x80"}, {"table:UTF", "\xE3\x81"}},
                findings);
    EXPECT_EQ(findings.size(), 2u) << allLines(findings);
    EXPECT_TRUE(mentions(findings, "U+E000")) << allLines(findings);
    EXPECT_TRUE(mentions(findings, "first in table:BAD")) << allLines(findings);
    EXPECT_TRUE(mentions(findings, "table:UTF: is not valid UTF-8")) << allLines(findings);
}

TEST(AssetIndex, FindsFilesOnceAndReadsSheets) {
    TempRoot root;
    // One fault per file: a.png lies in two folders, b.png in a folder that is not searched, and
    // broken.png has a wrong checksum. The sheet picture is sound and 16 x 16, the size its frames
    // are measured against.
    writePngHeader(root.path() / "Arts/a.png", 4, 4);
    writePngHeader(root.path() / "Button/a.png", 4, 4);
    writePngHeader(root.path() / "Stray/b.png", 4, 4);
    writePngHeader(root.path() / "System/broken.png", 4, 4, false);
    writePngHeader(root.path() / "Stage/sheet.png", 16, 16);
    // In the sheet, in.png ends at 8 and fits, while out.png reaches 10 + 8 = 18 and passes the
    // edge at 16. The unnamed stream closes at the end of the statement, so the file is complete
    // before load() reads it.
    std::ofstream(root.path() / "Stage/sheet.plist")
        << "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict>"
           "<key>in.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
           "<key>out.png</key><dict><key>frame</key><string>{{10,10},{8,8}}</string></dict>"
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict></"
           "dict></plist>";
    Findings findings;
    AssetIndex assets;
    // Loading succeeds in spite of the faults: they are reported as findings, and the sound files
    // remain usable.
    ASSERT_TRUE(assets.load(root.path(), findings));
    EXPECT_EQ(assets.folderOf("a.png").value_or(""), "Arts"); // the first folder wins
    EXPECT_TRUE(mentions(findings, "a.png: the file name lies in 2 folders")) << allLines(findings);
    EXPECT_FALSE(assets.has("b.png"));
    EXPECT_TRUE(mentions(findings, "Stray/b.png: lies outside the search folders")) << allLines(findings);
    EXPECT_FALSE(assets.pictureSize("broken.png").has_value());
    ASSERT_TRUE(assets.hasSheet("sheet"));
    // Stops the test on a missing frame, because the next line dereferences the pointer.
    ASSERT_NE(assets.frame("sheet", "in.png"), nullptr);
    EXPECT_EQ(assets.frame("sheet", "in.png")->width, 8);
    EXPECT_TRUE(mentions(findings, "frame out.png reaches outside the sheet picture")) << allLines(findings);
}

namespace {

/// A corridor of 30 x 12 tiles: road on row 9 between two walls, the heroine on it in column 3
/// facing right, an exit tile in column `exitColumn` of her row (none when negative).
void writeCorridor(const fs::path& file, int exitColumn) {
    constexpr int kColumns = 30;
    StageMapFixture map(kColumns, 12);
    // Ten rows reach down to row 9, the row she stands on; they stay empty when there is to be no
    // exit.
    std::vector<std::string> exit(10, "");
    if (exitColumn >= 0) {
        // For column 20 this is twenty dots and then the tile, which puts it at index 20.
        exit[9] = std::string(static_cast<size_t>(exitColumn), '.') + "#";
    }
    map.layer("Road", {"", "", "", "", "", "", "", "", "", std::string(kColumns, '#')})
        .layer("Collision", std::vector<std::string>(12, "#" + std::string(kColumns - 2, '.') + "#"))
        .layer("Foreground", {})
        .layer("Steps", {})
        .layer("Exit", exit)
        .player(3 * 32 + 16, 9 * 32 + 16)
        .requiredGroups();
    map.write(file);
}

} // namespace

// Runs the walk check on a whole pack and expects it to tell a stage that can be finished from one
// that cannot.
TEST(ContentWalk, EachStageIsPlayedByTheGameAndOneSheCannotFinishIsAFinding) {
    // The built pack with its stage maps replaced by two corridors: one with an exit, one without.
    TempRoot root;
    // The complete pack is copied, not just maps, because the walk plays the stages with the game,
    // which needs its other content too.
    fs::copy(FENNARU_TEST_ASSET_DIR, root.path(), fs::copy_options::recursive);
    // The paths are collected first and deleted afterwards, since removing files during the
    // iteration leaves it unspecified which entries are still visited.
    std::vector<fs::path> maps;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root.path() / "MapChip")) {
        if (entry.path().extension() == ".tmx") {
            maps.push_back(entry.path());
        }
    }
    for (const fs::path& map : maps) {
        fs::remove(map);
    }
    // The exit is 17 columns to the right of her start in column 3, in the direction she faces and
    // with no obstacle between.
    writeCorridor(root.path() / "MapChip/Stage1/stage1_1.tmx", 20);
    writeCorridor(root.path() / "MapChip/Stage1/stage1_2.tmx", -1);

    std::vector<std::string> notes;
    Findings findings = ContentChecker().run(root.path(), {"walk"}, &notes);
    // Exactly one finding means that the corridor with an exit raised none.
    ASSERT_EQ(findings.size(), 1u) << allLines(findings);
    EXPECT_TRUE(mentions(findings, "stage1_2.tmx")) << allLines(findings);
    EXPECT_TRUE(mentions(findings, "the exit is not reached: play state 0")) << allLines(findings);
    // The note shows that the first stage was really played to its exit; a stage that had been
    // skipped would also have produced no finding.
    EXPECT_NE(
        std::find_if(notes.begin(), notes.end(),
                     [](const std::string& n) { return n.rfind("stage1_1.tmx: exit reached", 0) == 0; }),
        notes.end());
}

/*
 * Feeds the art, map and sound generators small inline recipes and compares what they produce with
 * values worked out by hand. The parsers get both sound and faulty text, and the packer, painter
 * and tone writer get recipes built directly in code. Nothing is written to disk, and each test
 * makes its own objects, so the tests share no state and can run in any order.
 */
#include "ArtBook.h"
#include "MapSource.h"
#include "Painter.h"
#include "SheetPacker.h"
#include "ToneWriter.h"

#include <gtest/gtest.h>
#include <set>

using namespace artgen;

// A range repeats its line once per number, and the braces in an option are computed for that
// number: the third cloud gets 3*10 = 30. A range on a sheet line repeats the whole block up to
// its end.
TEST(ArtBook, RangesRepeatLinesAndSheetBlocks) {
    ArtBook book;
    std::vector<std::string> errors;
    ASSERT_TRUE(book.parse("folder Stage\n"
                           "pic cloud_{1..3}.png 8 8 cloud hue={n*10}\n"
                           "sheet tex_{1..2} Stage\n"
                           "frame box_{0..1}.png 4 4 box hue={d*5}\n"
                           "end\n",
                           "t", errors))
        << errors.front();
    ASSERT_EQ(book.pictures().size(), 3u);
    EXPECT_EQ(book.pictures()[2].recipe.name, "cloud_3.png");
    EXPECT_EQ(book.pictures()[2].recipe.text("hue"), "30");
    ASSERT_EQ(book.sheets().size(), 2u);
    EXPECT_EQ(book.sheets()[1].stem, "tex_2");
    // Here d is the number of the sheet, not of the frame: tex_2 gives 2*5 = 10, while frame
    // number 1 would have given 5.
    EXPECT_EQ(book.sheets()[1].frames[1].text("hue"), "10");
    // Same frame names in one numbered family are fine.
    EXPECT_TRUE(book.duplicateNames().empty());
}

TEST(ArtBook, ReportsBadLinesAndDuplicates) {
    struct Case {
        const char* text;
        bool parses;
        bool duplicates;
    };
    // A repeated name is no syntax error: the first three texts parse and are caught by
    // duplicateNames(), within a folder, between two sheets, and between a picture and a frame.
    // The other four fail to parse: a width that is no number, a picture before its folder, a
    // sheet without its end, and an option without a value.
    const Case cases[] = {
        {"folder A\npic a.png 4 4 solid\npic a.png 4 4 solid\n", true, true},
        {"sheet one A\nframe f.png 4 4 solid\nend\nsheet other A\nframe f.png 4 4 solid\nend\n", true, true},
        {"folder A\npic f.png 4 4 solid\nsheet s A\nframe f.png 4 4 solid\nend\n", true, true},
        {"folder A\npic a.png x 4 solid\n", false, false},
        {"pic a.png 4 4 solid\n", false, false},
        {"sheet s A\nframe f.png 4 4 solid\n", false, false},
        {"folder A\npic a.png 4 4 solid novalue\n", false, false},
    };
    for (const Case& c : cases) {
        ArtBook book;
        std::vector<std::string> errors;
        EXPECT_EQ(book.parse(c.text, "t", errors), c.parses) << c.text;
        EXPECT_EQ(!book.duplicateNames().empty(), c.duplicates) << c.text;
    }
}

TEST(SheetPacker, FramesNeverOverlapAndStayInsideTheSheet) {
    std::vector<PictureRecipe> frames;
    for (int i = 0; i < 30; ++i) {
        // The remainders spread the sizes without randomness: widths run from 8 to 47 and heights
        // from 6 to 55, so a failure repeats exactly.
        frames.push_back(
            PictureRecipe{"f" + std::to_string(i), 8 + (i * 7) % 40, 6 + (i * 11) % 50, "solid", {}});
    }
    int w = 0, h = 0;
    std::vector<PackedFrame> placed = SheetPacker::pack(frames, w, h);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // Comparing by index also demands that pack() returns the frames in the order they were
        // given.
        EXPECT_EQ(placed[i].width, frames[i].width);
        EXPECT_LE(placed[i].x + placed[i].width, w);
        EXPECT_LE(placed[i].y + placed[i].height, h);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            // Two frames are apart when one ends at or before the start of the other on either
            // axis. Shared edges are allowed: x 0 with width 8 beside x 8 passes.
            bool apart = placed[i].x + placed[i].width <= placed[j].x ||
                         placed[j].x + placed[j].width <= placed[i].x ||
                         placed[i].y + placed[i].height <= placed[j].y ||
                         placed[j].y + placed[j].height <= placed[i].y;
            EXPECT_TRUE(apart) << placed[i].name << " overlaps " << placed[j].name;
        }
    }
    std::string plist = SheetPacker::plist(placed, "s.png", w, h);
    EXPECT_NE(plist.find("<key>textureFileName</key><string>s.png</string>"), std::string::npos);
    EXPECT_NE(plist.find("<key>format</key><integer>2</integer>"), std::string::npos);
}

TEST(Painter, SameRecipeGivesSamePixelsAndEveryShapeDraws) {
    for (const std::string& shape : Painter::shapes()) {
        // Label and symbol are passed to each shape alike, so a shape that needs one of them can
        // still draw.
        PictureRecipe recipe{"x.png", 24, 20, shape, {{"label", "A1"}, {"symbol", "star"}}};
        bool ok = false;
        Canvas a = Painter::paint(recipe, &ok);
        EXPECT_TRUE(ok) << shape;
        EXPECT_EQ(a.rgba(), Painter::paint(recipe).rgba()) << shape;
    }
    // Starts as true so that the false below can only have been written by paint().
    bool ok = true;
    Painter::paint(PictureRecipe{"x.png", 4, 4, "no-such-shape", {}}, &ok);
    EXPECT_FALSE(ok);
}

TEST(MapSource, PlacesObjectsOnTheWalkingRowAndFindsBrokenMaps) {
    const char* good = "dungeon 2\ngrid\n#....#\n#.E..#\n#====#\nendgrid\n"
                       "player 1 2 flipX=0\nbox 2 2 id=1 kind=3 from=1 to=5\n"
                       "key 3 2\ndoor 4 2\nwarp 1 2 type=1\nwarp 4 2 type=1\n";
    MapSource map;
    std::vector<std::string> errors;
    ASSERT_TRUE(map.parse(good, errors));
    EXPECT_TRUE(map.problems().empty());
    // Rows count from the top; a point object sits 4 px under the top of its row.
    const MapObject& player = map.objects()[0];
    EXPECT_EQ(player.y, 2 * 32 + 4);
    const MapObject& door = map.objects()[3];
    // The door is two tiles tall and ends at 32 + 64 = 96, the bottom edge of row 2.
    EXPECT_EQ(door.y, 32);
    EXPECT_EQ(door.height, 64);
    // A warp's rectangle is centred on its bottom edge: half a tile above the row it covers.
    EXPECT_EQ(map.objects()[4].y, 2 * 32 - 16);
    // Row 2, column 1 of a map 6 wide is cell 13. Cells hold the tile number plus one, because 0
    // means an empty cell in a TMX layer.
    EXPECT_EQ(map.layer("Road")[2 * 6 + 1], kTileGround + 1);
    EXPECT_EQ(map.layer("Collision")[0], kTileMarker + 1);

    const char* broken[] = {
        "grid\n#E=#\nendgrid\nbox 1 0 id=1 kind=3\n",                                  // no player
        "grid\n#E=#\nendgrid\nplayer 2 0\nbox 1 0 id=1 kind=5\n",                      // no countable box
        "grid\n#E=#\nendgrid\nplayer 2 0\nbox 1 0 id=1 kind=0\nbox 2 0 id=1 kind=0\n", // same box id
        "grid\n#E=#\nendgrid\nplayer 2 0\nbox 1 0 id=1 kind=0\nwarp 1 0 type=3\n",     // lone warp
        "grid\n#.=#\nendgrid\nplayer 2 0\nbox 1 0 id=1 kind=0\n",                      // no exit
        "grid\n#E.#\nendgrid\nplayer 2 0\nbox 1 0 id=1 kind=0\n",                      // player in the air
    };
    for (const char* text : broken) {
        MapSource m;
        std::vector<std::string> e;
        // The result is not checked, since these faults concern the map as a whole and are
        // expected from problems().
        m.parse(text, e);
        EXPECT_FALSE(m.problems().empty()) << text;
    }
}

TEST(ToneWriter, WritesPlayableWaveHeadersOfTheAskedLength) {
    SoundRecipe music{"title.mp3", true, 2.0, "bright", 392};
    std::vector<std::uint8_t> wav = ToneWriter::wav(music);
    // Stops here when the data is no longer than the 44-byte header, as the lines below read into
    // it and subtract its length.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    // Two seconds of music take one byte per sample step, whereas the effect below has two entries
    // per step.
    EXPECT_EQ(wav.size() - 44, static_cast<std::size_t>(2 * ToneWriter::kMusicRate));
    SoundRecipe effect{"click.mp3", false, 0.1, "blip", 1200};
    EXPECT_EQ(ToneWriter::samples(effect).size(),
              static_cast<std::size_t>(0.1 * ToneWriter::kEffectRate) * 2);
    EXPECT_EQ(ToneWriter::wav(effect), ToneWriter::wav(effect));

    std::vector<std::string> errors;
    // The comment line is skipped and a.mp3 accepted; the zero length, the path leading out of the
    // folder and the unknown word each give one error.
    auto sounds =
        ToneWriter::parse("# c\nbgm a.mp3 3 x 200\nse b.mp3 0 x 100\nse ../c.mp3 1 x 100\nxx\n", errors);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(errors.size(), 3u);
}

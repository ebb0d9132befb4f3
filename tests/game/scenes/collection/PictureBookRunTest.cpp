// The picture book and the talks already seen, played through the built game: every entry opens
// its screen and the back key returns; the series menu and the weapon grid show the catalogue; a
// replayed talk is recorded once more.

#include "game/scenes/flow/PrepareRunSupport.h"

namespace {

// The scripts are read from the source tree named by a compile-time macro; the trailing slash lets
// a file name be appended directly.
const std::string kScripts = std::string(FENNARU_TEST_SOURCE_DIR) + "/tests/game/scenes/collection/scripts/";

// The database is prepared first, then one scripted run leaves a dump at each stop, and the checks
// read those dumps afterwards. A new stop therefore needs both a dump in the script and a check
// here.
TEST(PictureBookRunTest, EveryEntryOpensItsScreenAndTheSeriesAndWeaponsFollowTheCatalogue) {
    PreparedGameRun game;
    game.userSql("insert into talk_manage (world_id, id, flag) values (0, 1, 1)");
    // Offset 4 takes the fifth weapon in catalogue order, so the cell at k = 4 must later show its
    // picture in colour. The row has to be inserted before run(), as the game is to find it there.
    const int owned = game.masterInt("select id from arts order by order_id limit 1 offset 4");
    game.userSql("insert into inventory_arts (arts_id, plus, power_level, attack_interval_level, hit_level, "
                 "damage_max_level, criticalhit_level) values (" +
                 std::to_string(owned) + ", 0, 1, 1, 1, 1, 1)");
    // A non-zero result ends the test here, since the dumps read below depend on a completed run.
    ASSERT_EQ(game.run(kScripts + "picture-book.txt", 352, {}), 0) << game.errors();

    const nlohmann::json book = game.dump("book.json");
    ASSERT_EQ(dumpedScreen(book), "PicturebookSelectScene") << game.errors();
    for (const char* entry :
         {"PBOOK_PREPARE", "ITEM_COLLECTION_MONSTER_TITLE", "PBOOK_ARTS", "PBOOK_PROTECTOR",
          "ITEM_COLLECTION_OOPARTS_TITLE", "PBOOK_SERIES", "PBOOK_BOARDS", "PBOOK_OP", "PBOOK_MUSIC"}) {
        EXPECT_EQ(dumpedText(book, entry), japaneseText(entry)) << entry;
        // Guards the comparison above: if a key had no text, two empty strings would match and
        // prove nothing.
        EXPECT_FALSE(japaneseText(entry).empty()) << entry;
    }
    // Each one opened from the book; the back key between them brought the book back each time.
    const std::vector<std::pair<const char*, const char*>> entries = {
        {"entry1.json", "PrepareScene"},
        {"entry2.json", "ItemCollectionViewLayer"},
        {"entry3.json", "ItemCollectionViewLayer"},
        {"entry4.json", "ItemCollectionViewLayer"},
        {"entry5.json", "ItemCollectionViewLayer"},
        {"entry6.json", "SeriesSelectScene"},
        {"entry7.json", "BoardCollectionViewLayer"},
        {"entry8.json", "MusicListScene"},
        {"backagain.json", "PicturebookSelectScene"}};
    // Entries 2 to 5 expect the same layer, so for them this shows that a grid opened, not which
    // kind of item it lists.
    for (const auto& [file, screen] : entries) {
        EXPECT_EQ(dumpedScreen(game.dump(file)), screen) << file;
    }

    // The series from the top in the menu's order, named as the catalogue names them.
    const nlohmann::json series = game.dump("series.json");
    // Starts far above the screen so that the first button passes; after that each y must be lower
    // than the one before, because y grows upwards.
    float above = 1e9f;
    // The menu's order is not id order: 2 stands above 1, and 4 above 3.
    for (int id : {2, 1, 4, 3, 5, 6, 7}) {
        const std::string name = "series" + std::to_string(id);
        const nlohmann::json* button = dumpedAt(series, "/@SeriesSelectScene/" + name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->value("text", ""),
                  game.masterText("select series_name from series where id = " + std::to_string(id)));
        const float y = (*button)["position"][1].get<float>();
        EXPECT_LT(y, above) << name;
        above = y;
    }
    EXPECT_EQ(dumpedScreen(game.dump("seriesgrid.json")), "ItemCollectionViewLayer");

    // One cell per weapon in catalogue order, black for every weapon not owned.
    const nlohmann::json weapons = game.dump("weapons.json");
    const int count = game.masterInt("select count(*) from arts");
    // With at least six weapons and no more than two expected in colour, the loop meets both black
    // and coloured cells.
    ASSERT_GT(count, 5);
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        const nlohmann::json* picture =
            dumpedAt(weapons, "/@ItemCollectionViewLayer/gridPanel/gridArea/@engine::Node/cell" +
                                  std::to_string(k) + "/itemPicture");
        ASSERT_NE(picture, nullptr);
        const std::string row = " from arts order by order_id limit 1 offset " + std::to_string(k);
        const std::string file = game.masterText("select file_name" + row);
        const std::string shown = picture->value("picture", "");
        // Compares just the end of the path. For a file name of 9 characters the last 10 are
        // taken, slash included, so a longer name with the same ending does not pass. The min
        // keeps the start from wrapping below zero when the shown path is shorter or empty.
        EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), file.size() + 1)), "/" + file);
        const int id = game.masterInt("select id" + row);
        const bool black = (*picture)["color"] == nlohmann::json::array({0, 0, 0});
        // Weapon 1 is expected in colour although this test inserts no row for it.
        EXPECT_EQ(black, id != 1 && id != owned) << id;
    }
    // Cells count from 0, so the last one is count - 1 and a cell numbered count would be one too
    // many.
    EXPECT_EQ(dumpedAt(weapons, "/@ItemCollectionViewLayer/gridPanel/gridArea/@engine::Node/cell" +
                                    std::to_string(count)),
              nullptr);
}

TEST(PictureBookRunTest, TheTalksSeenAreListedInIdOrderAndAReplayIsRecordedOnceMore) {
    PreparedGameRun game;
    // Three talks seen, one of them in another world.
    game.userSql("insert into talk_manage (world_id, id, flag) values (0, 1, 1), (1, 3, 1), (0, 5, 1)");
    ASSERT_EQ(game.run(kScripts + "talks-replay.txt", 82, {"--start-scene", "boards"}), 0) << game.errors();

    const nlohmann::json boards = game.dump("boards.json");
    ASSERT_EQ(dumpedScreen(boards), "BoardCollectionViewLayer") << game.errors();
    const std::string list = "/@BoardCollectionViewLayer/boardPanel/boardList/@engine::Node/";
    float above = 1e9f;
    for (int id : {1, 3, 5}) {
        const nlohmann::json* row = dumpedAt(boards, list + "talkRow" + std::to_string(id));
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->value("text", ""),
                  game.masterText("select title from talk where id = " + std::to_string(id)));
        const float y = (*row)["position"][1].get<float>();
        EXPECT_LT(y, above) << id;
        above = y;
    }
    // Talk 2 was not inserted as seen, so the list has to leave it out rather than fill the gap
    // between 1 and 3.
    EXPECT_EQ(dumpedAt(boards, list + "talkRow2"), nullptr);

    // While the talk plays, its layer is a child of the list's layer; by the later dump it must
    // have been removed again.
    EXPECT_NE(dumpedAt(game.dump("talk.json"), "/@BoardCollectionViewLayer/@TalkLayer"), nullptr);
    EXPECT_EQ(dumpedAt(game.dump("after.json"), "/@BoardCollectionViewLayer/@TalkLayer"), nullptr);
    // Talk 3 was seen in world 1, so a row for world 0 can only come from the replay.
    EXPECT_EQ(game.userInt("select count(*) from talk_manage where id = 3 and world_id = 0"), 1);
    // Three inserted rows and one from the replay make 4. Moving the old row to world 0 would
    // leave 3, and recording twice would give 5.
    EXPECT_EQ(game.userInt("select count(*) from talk_manage"), 4);
}

} // namespace

// A gacha draw and three shop purchases played through the built game with input scripts, checked
// against the dumps and the save each run left; two runs of one seed draw the same item.

#include "engine/core/ScratchFolder.h"
#include "main/GameProcess.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The first column of the first row of `sql` on the database file, as text ("" when none).
std::string queryText(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return text;
}

void execute(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// The built game started on data folders under a scratch folder, each a copy of one prepared save.
class GachaRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(run("template", "", 2, {}), 0); }

    fs::path data(const std::string& name) const { return fs::path(scratch.path()) / name; }
    fs::path save(const std::string& name) const { return data(name) / "fennaru_userdata.sqlite"; }
    fs::path master() const { return data("template") / "fennaru_master.sqlite"; }

    /// A copy of the prepared save.
    void copySave(const std::string& name) {
        fs::copy(data("template"), data(name), fs::copy_options::recursive);
    }

    /// Runs the game headless on data folder `name` with the script text for `frames` frames,
    /// dumping the last one to `name`.json; the exit code.
    int run(const std::string& name, const std::string& script, int frames, std::vector<std::string> flags) {
        const fs::path scriptFile = fs::path(scratch.path()) / (name + ".txt");
        std::ofstream(scriptFile) << script;
        flags.insert(flags.end(), {"--headless", "--lang", "ja", "--data", data(name).string(), "--frames",
                                   std::to_string(frames), "--dump-tree", dumpFile(name).string()});
        if (!script.empty()) {
            flags.insert(flags.end(), {"--script", scriptFile.string()});
        }
        GameProcess game(scratch.path(), flags);
        const int code = game.wait();
        errors = game.err();
        return code;
    }

    fs::path dumpFile(const std::string& name) const { return fs::path(scratch.path()) / (name + ".json"); }
    nlohmann::json dump(const std::string& name) const {
        return nlohmann::json::parse(readFile(dumpFile(name)), nullptr, false);
    }

    ScratchFolder scratch;
    std::string errors;
};

/// The node named `name` anywhere under `node`, or null.
const nlohmann::json* findNamed(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) {
        return &node;
    }
    if (!node.contains("children")) {
        return nullptr;
    }
    for (const nlohmann::json& child : node["children"]) {
        if (const nlohmann::json* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

std::string screenOf(const nlohmann::json& dump) {
    const nlohmann::json& layers = dump["scene"]["children"];
    return layers.empty() ? "" : layers[0].value("type", "");
}

constexpr const char* kDrawTap = "20 tap 160 189\n"; // the draw button at (W/4, H/6)

/// The inventory row a draw wrote or raised, found by comparing the save before and after.
struct Drawn {
    std::string table; ///< "arts" or "protector"; empty when nothing changed
    std::string id;
    int plus = 0;
    int oldPlus = -1; ///< -1: not owned before
};

Drawn drawnItem(const fs::path& before, const fs::path& after) {
    for (const std::string table : {"arts", "protector"}) {
        const std::string rows =
            "select group_concat(" + table + "_id || ':' || plus, ';') from inventory_" + table;
        const std::string was = ";" + queryText(before, rows) + ";";
        const std::string now = queryText(after, rows) + ";";
        size_t start = 0;
        for (size_t end = now.find(';'); end != std::string::npos;
             start = end + 1, end = now.find(';', start)) {
            const std::string row = now.substr(start, end - start);
            if (row.empty() || was.find(";" + row + ";") != std::string::npos) {
                continue;
            }
            Drawn drawn{table, row.substr(0, row.find(':')), std::stoi(row.substr(row.find(':') + 1)), -1};
            const size_t owned = was.find(";" + drawn.id + ":");
            if (owned != std::string::npos) {
                drawn.oldPlus = std::stoi(was.substr(was.find(':', owned) + 1));
            }
            return drawn;
        }
    }
    return {};
}

} // namespace

TEST_F(GachaRunTest, AGoldDrawEndsOnTheResultAndStoresTheItemWithThePlusItsTitleShows) {
    execute(save("template"), "update user_data set money = 50000, gacha_ticket = 0;"
                              "insert into stage_clear (world_id, dungeon_id, stage_id) values "
                              "(1, 1, 1), (1, 1, 2), (1, 1, 3), (1, 1, 4);"
                              "insert into talk_manage (world_id, id, flag) values (0, 102, 1)");
    // The draw is stored before the box shows: a run that only taps the draw button names the item.
    copySave("probe");
    ASSERT_EQ(run("probe", kDrawTap, 30, {"--seed", "7", "--start-scene", "gacha"}), 0) << errors;
    ASSERT_EQ(screenOf(dump("probe")), "GachaAnimeScene");
    const Drawn drawn = drawnItem(save("template"), save("probe"));
    ASSERT_FALSE(drawn.table.empty()) << "no inventory row written or raised";
    const int rarity =
        std::stoi(queryText(master(), "select rarity from " + drawn.table + " where id = " + drawn.id));
    const std::string name =
        queryText(master(), "select name_jp from " + drawn.table + " where id = " + drawn.id);

    // The box steps from level 3 to the rarity, and the next tap opens the result.
    std::string script = kDrawTap;
    const int boxTaps = std::max(rarity, 3) - 3 + 1;
    for (int tap = 0; tap < boxTaps; ++tap) {
        script += std::to_string(60 + 40 * tap) + " tap 320 568\n";
    }
    const int frames = 60 + 40 * boxTaps + 20;
    for (const char* copy : {"first", "second"}) {
        copySave(copy);
        ASSERT_EQ(run(copy, script, frames, {"--seed", "7", "--start-scene", "gacha"}), 0) << errors;
    }
    const nlohmann::json result = dump("first");
    ASSERT_EQ(screenOf(result), "GachaResultScene") << errors;
    const nlohmann::json* title = findNamed(result["scene"], "titleLabel");
    ASSERT_NE(title, nullptr);
    const std::string text = title->value("text", "");
    EXPECT_EQ(text.rfind("【" + name, 0), 0u) << text;
    EXPECT_EQ(readFile(dumpFile("first")), readFile(dumpFile("second"))) << "one seed, one draw";

    EXPECT_EQ(queryText(save("first"), "select money from user_data"), "47000");
    const Drawn stored = drawnItem(save("template"), save("first"));
    EXPECT_EQ(stored.table + stored.id, drawn.table + drawn.id);
    // The title shows the rolled plus p: a new item stores p, an owned one old + p + 1.
    const size_t mark = text.find(" +");
    const int shown = mark == std::string::npos ? 0 : std::stoi(text.substr(mark + 2));
    EXPECT_EQ(stored.plus, drawn.oldPlus < 0 ? shown : drawn.oldPlus + shown + 1) << text;
}

TEST_F(GachaRunTest, ThreeShopPurchasesSpendNineThousandGoldForThreeTickets) {
    execute(save("template"), "update user_data set money = 9000, continue_ticket = 0");
    copySave("shop");
    const std::string buy = "/@TitleScene/@PurchasePopupLayer/shopWindow/buyButton";
    const std::string script = "10 tap-path " + buy + "\n20 tap-path " + buy + "\n30 tap-path " + buy + "\n";
    ASSERT_EQ(run("shop", script, 45, {"--start-scene", "shop"}), 0) << errors;
    EXPECT_EQ(queryText(save("shop"), "select money from user_data"), "0");
    EXPECT_EQ(queryText(save("shop"), "select continue_ticket from user_data"), "3");
    const nlohmann::json shop = dump("shop");
    const nlohmann::json* button = findNamed(shop["scene"], "buyButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->value("visible", true)) << "no buy button shows once the gold is gone";
    EXPECT_EQ(findNamed(shop["scene"], "shopGold")->value("text", ""), "0");
    EXPECT_EQ(findNamed(shop["scene"], "shopTickets")->value("text", ""), "3");
}

// Checks the built asset pack the way the game looks things up: by bare file name through the
// asset folders, frames by name inside the sheets, maps by their layers, groups and properties.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sqlite3.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = FENNARU_TEST_ASSET_DIR;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of the pack by bare name (the first folder wins in the game; here a name must be unique).
const std::map<std::string, std::vector<fs::path>>& fileIndex() {
    static const std::map<std::string, std::vector<fs::path>> index = [] {
        std::map<std::string, std::vector<fs::path>> out;
        if (fs::exists(kAssets)) {
            for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
                if (e.is_regular_file()) {
                    out[e.path().filename().string()].push_back(e.path());
                }
            }
        }
        return out;
    }();
    return index;
}

// frame name -> (sheet stem, width, height)
struct FrameInfo {
    std::string sheet;
    int w = 0, h = 0;
};
std::multimap<std::string, FrameInfo> frameIndex() {
    std::multimap<std::string, FrameInfo> out;
    for (const auto& [name, paths] : fileIndex()) {
        if (name.size() < 6 || name.substr(name.size() - 6) != ".plist" || name == "effect_result.plist") {
            continue;
        }
        pugi::xml_document doc;
        if (!doc.load_file(paths[0].c_str())) {
            continue;
        }
        pugi::xml_node frames;
        for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key")) {
            if (std::string(k.text().get()) == "frames") {
                frames = k.next_sibling("dict");
            }
        }
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
            std::string rect = k.next_sibling("dict").child("string").text().get();
            int x = 0, y = 0, w = 0, h = 0;
            std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h);
            out.insert({k.text().get(), FrameInfo{name.substr(0, name.size() - 6), w, h}});
        }
    }
    return out;
}

std::map<std::string, std::string> readStrings(const std::string& lang) {
    std::map<std::string, std::string> out;
    std::string text = readAll(kAssets / "Text" / (lang + ".lproj") / "Localizable.strings");
    std::regex entry("\"([^\"]+)\" = \"([^\"]*)\";");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator();
         ++it) {
        out.emplace((*it)[1], (*it)[2]);
    }
    return out;
}

std::set<int> seedIds(const std::string& table) {
    std::set<int> ids;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((kAssets / "DB" / "fennaru_master.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        std::string sql = "select id from " + table; // table names come from this file only
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ids.insert(sqlite3_column_int(stmt, 0));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return ids;
}

} // namespace

TEST(AssetPack, NamedFilesResolveOnceEach) {
    std::vector<std::string> names = {"window_frame.png",
                                      "common_button.png",
                                      "btn_back.png",
                                      "background_top.png",
                                      "title_logo.png",
                                      "start_button.png",
                                      "top_settei.png",
                                      "btn_skill.png",
                                      "btn_pase.png",
                                      "hitpoint_gauge_frame.png",
                                      "complete_box_frame.png",
                                      "complete_box_gauge.png",
                                      "gameover.png",
                                      "talk_window_frame_left.png",
                                      "emote_heart_1.png",
                                      "yuni_0.png",
                                      "mabi_0.png",
                                      "money.png",
                                      "clear.png",
                                      "effect_result.plist",
                                      "effect_result_particle.png",
                                      "fontmap.txt",
                                      "texture_stage_common.plist",
                                      "tutikemuri.plist",
                                      "heart.plist",
                                      "ed_background.plist",
                                      "manual_03_jp.png",
                                      "manual_03_en.png",
                                      "manual_15.png",
                                      "op-6.png",
                                      "ed-6.png",
                                      "box_zobb.png",
                                      "gacha_back_zobb.png",
                                      "player_001.plist",
                                      "title.mp3",
                                      "ed.mp3",
                                      "click.mp3",
                                      "gacha_jingle_3.mp3",
                                      "stage7_7.tmx"};
    for (int d = 1; d <= 7; ++d) {
        names.push_back("texture_stage_" + std::to_string(d) + ".plist");
        names.push_back("monster_stage_" + std::to_string(d) + ".plist");
        names.push_back("stage_" + std::to_string(d) + ".mp3");
        names.push_back("dungeon_select_" + std::to_string(d) + ".png");
        names.push_back("dungeon_select_" + std::to_string(d) + "_front.png");
        names.push_back("mapchip_" + std::to_string(d) + ".png");
        for (int s = 1; s <= 5 && d <= 6; ++s) {
            names.push_back("stage" + std::to_string(d) + "_" + std::to_string(s) + ".tmx");
        }
    }
    for (const std::string& n : names) {
        auto it = fileIndex().find(n);
        ASSERT_NE(it, fileIndex().end()) << n << " is missing";
        EXPECT_EQ(it->second.size(), 1u) << n << " lies in two folders";
    }
    for (const char* lang : {"ja", "en"}) {
        EXPECT_TRUE(fs::exists(kAssets / "Text" / (std::string(lang) + ".lproj") / "Localizable.strings"));
    }
}

TEST(AssetPack, SheetFramesAreUniqueAndSized) {
    auto frames = frameIndex();
    for (const char* f : {"progress_start_ready.png", "simple_gauge.png", "tutikemuri_00.png", "heart_01.png",
                          "ed_background_stage6.png"}) {
        EXPECT_EQ(frames.count(f), 1u) << f;
    }
    // Stage sheet frames: one per dungeon sheet; square floors and walkways.
    for (const char* f :
         {"box_5_opened.png", "door_key.png", "board.png", "moving_walkway_1.png", "damage_floor_03_1.png"}) {
        EXPECT_EQ(frames.count(f), 7u) << f;
    }
    auto range = frames.equal_range("damage_floor_01_0.png");
    for (auto it = range.first; it != range.second; ++it) {
        EXPECT_EQ(it->second.w, it->second.h);
    }
    // Every heroine sheet: ten frames of one size.
    std::map<std::string, std::set<std::pair<int, int>>> heroSizes;
    std::map<std::string, int> heroCount;
    for (const auto& [name, info] : frames) {
        if (info.sheet.rfind("player_", 0) == 0) {
            heroSizes[info.sheet].insert({info.w, info.h});
            ++heroCount[info.sheet];
        }
        if (info.sheet.rfind("texture_stage_", 0) != 0) {
            EXPECT_EQ(frames.count(name), 1u) << name << " is in more than one sheet";
        }
    }
    EXPECT_FALSE(heroSizes.empty());
    for (const auto& [sheet, sizes] : heroSizes) {
        EXPECT_EQ(sizes.size(), 1u) << sheet;
        EXPECT_EQ(heroCount[sheet], 10) << sheet;
    }
}

TEST(AssetPack, StringTablesMatchAndKeepTheirFormats) {
    std::string ja = readAll(kAssets / "Text/ja.lproj/Localizable.strings");
    ASSERT_FALSE(ja.empty());
    EXPECT_NE(ja.substr(0, 3), "\xEF\xBB\xBF");
    auto jaTable = readStrings("ja");
    auto enTable = readStrings("en");
    ASSERT_GT(jaTable.size(), 200u);
    std::set<std::string> jaKeys, enKeys;
    for (const auto& [k, v] : jaTable) {
        jaKeys.insert(k);
    }
    for (const auto& [k, v] : enTable) {
        enKeys.insert(k);
    }
    EXPECT_EQ(jaKeys, enKeys);
    const std::map<std::string, std::string> formats = {{"LOGIN_BONUS_NORMAL", "%d"},
                                                        {"LOGIN_BONUS_5DAYS", "%d"},
                                                        {"LOGIN_BONUS_10DAYS", "%d"},
                                                        {"WORLD_CHANGE_WORLD1_MES", "%s"},
                                                        {"WORLD_CHANGE_WORLD2_MES", "%s"},
                                                        {"WORLD_CHANGE_WORLD3_MES", "%s"},
                                                        {"ITEM_DETAIL_DISCOVERY_PLACE", "%s"},
                                                        {"ITEM_DETAIL_DISCOVERY_PLACE2", "%s"},
                                                        {"MONSTER_DETAIL_DISCOVERY_PLACE", "%s"},
                                                        {"SOCIALSHARE_STATUS_MESSAGE", "%s%s"},
                                                        {"SOCIALSHARE_RESULT_MESSAGE", "%d%d%d%%"},
                                                        {"SOCIALSHARE_DETAIL_MESSAGE", "%s"},
                                                        {"STAGE_GET_MESSAGE", "%s"},
                                                        {"PURCHASE_SELECT_TITLE", "%d"},
                                                        {"VIDEO_REWARDS_BUTTON", "%d"}};
    std::regex conversion("%.");
    for (const auto* table : {&jaTable, &enTable}) {
        for (const auto& [key, text] : *table) {
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_EQ(text.find_first_of(";="), std::string::npos) << key;
            std::string found;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion);
                 it != std::sregex_iterator(); ++it) {
                found += it->str();
            }
            auto f = formats.find(key);
            EXPECT_EQ(found, f == formats.end() ? "" : f->second) << key << ": " << text;
        }
    }
    for (const char* key :
         {"COM_POPUP_INFO_TITLE", "DUNGEON_SUB_NAME", "BUTTON_GIVEUP", "MANUAL_EAUIP_DETAIL_2",
          "SKILL_Loaghtan_MESSAGE_2_9", "ED_MESSAGE_3_10", "OP_MESSAGE_8", "ComDialogInAppErrorTimeoutMes"}) {
        EXPECT_EQ(jaTable.count(key), 1u) << key;
    }
}

TEST(AssetPack, StageMapsHaveTheirLayersGroupsAndKnownIds) {
    const std::set<int> monsters = seedIds("monster"), boards = seedIds("board"),
                        tutorials = seedIds("tutorial");
    int maps = 0;
    for (const auto& [name, paths] : fileIndex()) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".tmx") {
            continue;
        }
        ++maps;
        SCOPED_TRACE(name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(paths[0].c_str()));
        pugi::xml_node map = doc.child("map");
        EXPECT_STREQ(map.attribute("orientation").as_string(), "orthogonal");
        std::set<std::string> layers, groups;
        for (pugi::xml_node l : map.children("layer")) {
            EXPECT_STRNE(l.attribute("visible").as_string("1"), "0");
            EXPECT_STREQ(l.child("data").attribute("encoding").as_string(), "csv");
            layers.insert(l.attribute("name").as_string());
        }
        for (const char* required : {"Collision", "Steps", "Foreground", "Exit", "Road"}) {
            EXPECT_EQ(layers.count(required), 1u) << required;
        }
        std::map<int, int> warps;
        std::set<int> boxIds;
        int countable = 0, players = 0;
        for (pugi::xml_node g : map.children("objectgroup")) {
            std::string group = g.attribute("name").as_string();
            groups.insert(group);
            for (pugi::xml_node o : g.children("object")) {
                std::map<std::string, std::string> p;
                for (pugi::xml_node prop : o.child("properties").children("property")) {
                    p[prop.attribute("name").as_string()] = prop.attribute("value").as_string();
                }
                if (group == "Player") {
                    players += std::string(o.attribute("name").as_string()) == "Player" && p.count("flipX");
                } else if (group == "set_Box") {
                    EXPECT_TRUE(boxIds.insert(std::stoi(p.at("box_id"))).second) << "box id twice";
                    int kind = std::stoi(p.at("kind"));
                    countable += kind >= 0 && kind <= 4;
                    if (kind == 4) {
                        EXPECT_EQ(p.count("world_id"), 1u);
                    }
                } else if (group == "set_Monster") {
                    int id = std::stoi(p.at("id"));
                    EXPECT_TRUE(id == 9000 || monsters.count(id)) << "monster " << id;
                } else if (group == "set_Board") {
                    EXPECT_EQ(boards.count(std::stoi(p.at("id"))), 1u) << "board " << p.at("id");
                } else if (group == "tutorial") {
                    EXPECT_EQ(tutorials.count(std::stoi(p.at("id"))), 1u) << "tutorial " << p.at("id");
                } else if (group == "set_Warp") {
                    ++warps[std::stoi(p.at("type"))];
                }
            }
        }
        for (const char* required : {"Player", "set_Box", "set_Monster", "set_Board"}) {
            EXPECT_EQ(groups.count(required), 1u) << required;
        }
        EXPECT_EQ(players, 1);
        EXPECT_GT(countable, 0);
        for (const auto& [type, count] : warps) {
            EXPECT_EQ(count, 2) << "warp type " << type;
        }
    }
    EXPECT_EQ(maps, 36);
}

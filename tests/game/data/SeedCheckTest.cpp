// Checks the built seeds against everything that names their ids and columns.

#include "engine/tilemap/TmxReader.h"
#include "game/app/TZStringUtils.h"
#include "game/data/DataTestSupport.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/StageClearController.h"
#include "game/data/StageController.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"

#include <filesystem>
#include <set>
#include <sqlite3.h>

namespace {

// The seeds are opened in place inside the asset folder. The trailing slash is needed because
// SeedFile appends the bare file name to this string.
const std::string kSeedDir = std::string(FENNARU_TEST_ASSET_DIR) + "/DB/";

/// Every SELECT the table classes run, with each language column filled in.
const char* const kMasterStatements[] = {
    "select id, file_name, name_jp, name_jp, flavor_text_jp, discovery_place_id, power, attack_interval, "
    "hit_rate, "
    "damage_min_rate, damage_max_rate, anchor_point_x, anchor_point_y ,rarity, pow_up, "
    "attribute,specific,series_id,"
    "illust_file,arts_class,specific_up,criticalhit_rate,max_level,add_money,healing,exp_up,order_id,"
    "flavor_text_jp_uni,death_hit from arts where id = 1 limit 1",
    "select id, file_name, name_en, flavor_text_en, discovery_place_id, power, attack_interval ,rarity, "
    "pow_up, "
    "attribute,specific,series_id,illust_file,max_level,add_money,healing,exp_up,order_id,flavor_text_jp_uni,"
    "death_hit from arts order by order_id",
    "select count(id) from arts",
    "select id, file_name, player_file_name, name_en, name_jp, flavor_text_en, discovery_place_id, defense, "
    "evade_rate, ignore_water_flag, ignore_poison_flag ,rarity, pow_up, def_up, attribute,series_id,specific,"
    "illust_file,specific_up,pet_mabi,pet_uni,max_level,add_money,healing,water_healing,anti_bullet,order_id,"
    "flavor_text_jp_uni from protector where id = 1 order by id limit 1",
    "select id, file_name, name_jp, flavor_text_jp, discovery_place_id, defense ,rarity, pow_up, def_up, "
    "attribute,ignore_poison_flag,ignore_water_flag,series_id,specific,illust_file,max_level,add_money,"
    "healing,"
    "water_healing,anti_bullet,order_id,flavor_text_jp_uni from protector where series_id = 1 order by "
    "order_id",
    "select id, series_name,series_type from series where id = 1",
    "select id, series_name_en,series_type from series where id = 1",
    "select id, file_name, name_en, name_jp, cost, stack_flag, max_duration_fps ,flavor_text_en, "
    "discovery_place_id, "
    "margin_fps from skill order by order_id",
    "select id, file_name, name_jp, cost, flavor_text_jp, discovery_place_id, margin_fps from skill where id "
    "= 1",
    "select id, file_name, name_en, name_jp ,flavor_text_en, "
    "discovery_place_id,rarity,order_id,flavor_text_jp_uni "
    "from ooparts order by order_id",
    "select id, file_name, name_jp, flavor_text_jp, discovery_place_id,rarity,order_id,flavor_text_jp_uni "
    "from "
    "ooparts where id = 900",
    "select id, file_name, name, scale, hp, power, defense, hit_rate, damage_min_rate, damage_max_rate, "
    "evade_rate, "
    "exp, money, attack_type, cooltime, anchor_point_y,flavor_text_jp, discovery_place_id, encounter_rate, "
    "attribute,rarity,finisher_count,finisher_power,move_type,move_point,move_speed,bullet_Type,bullet_"
    "Interval,"
    "bullet_Speed,order_id,flavor_text_jp_uni,anime_frame from monster where id = 101",
    "select id, file_name, name_en, flavor_text_en, discovery_place_id, power, attribute,rarity,order_id,"
    "flavor_text_jp_uni from monster order by order_id",
    "select id, add_hp, max_invoke_fps from trap where id = 1",
    "select id, message_id, talk_chara_id, positioin_type, emote_type, fade_in_type, fade_out_type, "
    "message_in_type, message_out_type, message_text_en from talk where id = 1 order by rowid",
    "select distinct id,title from talk order by id",
    "select id, message_en from tutorial where id = 1",
    "select id, message_jp from board order by id",
    "select id, name from staff",
    "select title_en, position_type, name_type from ending order by id",
};

// The same kind of list for the save database. The literal ids only hold the place of run-time
// values: the statements are prepared and not stepped, so no row with those ids has to exist.
const char* const kUserStatements[] = {
    "select level, exp, money, outfit_arts_id, outfit_protector_id, outfit_left_skill_id, "
    "outfit_right_skill_id, "
    "outfit_center_skill_id, world_id, playspeed, character, continue_ticket, movie_update, gacha_ticket, "
    "rare_dungeon,three_skill_ticket from user_data limit 1",
    "select version from db_version",
    "select arts_id, plus, power_level, attack_interval_level,hit_level,damage_max_level,criticalhit_level "
    "from "
    "inventory_arts where arts_id = 1",
    "select protector_id, plus, defense_level from inventory_protector where protector_id = 1",
    "select count(ooparts_id) from inventory_ooparts",
    "select skill_id from inventory_skill where skill_id = 1",
    "select monster_id, max_damage from inventory_monster order by monster_id",
    "select item_id from temporary_item where item_type = 1 order by rowid",
    "select world_id, dungeon_id, stage_id from stage_clear where world_id = 1 and dungeon_id = 1 order by "
    "stage_id",
    "select world_id, dungeon_id, stage_id, complete_box_rate from stage where world_id = 1 and dungeon_id = "
    "1 order "
    "by stage_id",
    "select count(dungeon_id), sum(complete_box_rate) from stage where dungeon_id != 7",
    "select box_id from complete_box where world_id = 1 and dungeon_id = 1 and stage_id = 1",
    "select comp_id from comp_bonus ",
    "select flag from talk_manage where world_id =1 and id = 1",
    "select COUNT(flag) from tutorial_manage",
    "select board_id from read_boards where board_id = 1",
};

// Owns one SQLite handle on a seed for as long as the object lives. A failed open is reported but
// does not stop the test. A query that does not prepare gives an empty result from ids() and
// rows(), the same answer as a query that matches nothing.
class SeedFile {
public:
    explicit SeedFile(const std::string& name) {
        // Read-only mode without the create flag means a missing seed is an error here. SQLite
        // would otherwise make a new empty database under that name, and the tests must not change
        // the seeds either.
        EXPECT_EQ(sqlite3_open_v2((kSeedDir + name).c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK)
            << name;
    }
    // SQLite normally hands back a handle even when opening fails, so the close is not tied to
    // success. Closing a null handle does nothing.
    ~SeedFile() { sqlite3_close(db_); }

    // Compiles the statement without running it. SQLite looks up the table and column names while
    // compiling, so a renamed or dropped column shows up even in an empty table. Returns an empty
    // string on success and SQLite's own message otherwise.
    std::string prepareError(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        const int result = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        // A failed prepare leaves the statement null, and finalizing null does nothing, so the
        // message read on the next line still belongs to the prepare.
        sqlite3_finalize(statement);
        return result == SQLITE_OK ? "" : sqlite3_errmsg(db_);
    }

    // Reads only the first column as an integer. The set drops duplicates, which matters for
    // tables such as talk where one id covers several rows. A null in that column reads as 0.
    std::set<int> ids(const std::string& sql) const {
        std::set<int> found;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                found.insert(sqlite3_column_int(statement, 0));
            }
        }
        sqlite3_finalize(statement);
        return found;
    }

    /// Rows of `sql` as text columns joined by '|', for messages.
    std::vector<std::string> rows(const std::string& sql) const {
        std::vector<std::string> found;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::string row;
                for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                    const unsigned char* text = sqlite3_column_text(statement, column);
                    // A null column becomes empty text, so callers cannot tell it from ''. The bar
                    // is put before each column except the first: values a and b give "a|b", and a
                    // null second value gives "a|".
                    row += (column ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
                }
                found.push_back(row);
            }
        }
        sqlite3_finalize(statement);
        return found;
    }

private:
    sqlite3* db_ = nullptr;
};

// Both ends are included: range(1, 7) gives the seven ids 1 to 7. A first above last gives an
// empty set.
std::set<int> range(int first, int last) {
    std::set<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.insert(id);
    }
    return ids;
}

// Checks one direction only: each named id needs a row, while rows that nobody names are fine. It
// goes on after a miss, so one run reports all the missing ids. An empty set of names passes.
void expectContains(const std::set<int>& table, const std::set<int>& named, const char* what) {
    for (int id : named) {
        EXPECT_TRUE(table.count(id)) << what << " " << id << " has no row";
    }
}

size_t utf8Length(const std::string& text) {
    size_t length = 0;
    for (unsigned char c : text) {
        // Continuation bytes in UTF-8 have the form 10xxxxxx and are not counted, so the result is
        // the number of code points. A kana stored as E3 81 82 counts 1: E3 masks to C0, while 81
        // and 82 both mask to 80.
        length += (c & 0xC0) != 0x80;
    }
    return length;
}

} // namespace

TEST(SeedCheckTest, EveryStatementPreparesOnTheBuiltSeeds) {
    const SeedFile master(SqlHelper::kMasterFileName);
    for (const char* sql : kMasterStatements) {
        // Comparing the message with an empty string, instead of testing a flag, puts SQLite's
        // reason in the failure output beside the statement that caused it.
        EXPECT_EQ(master.prepareError(sql), "") << sql;
    }
    const SeedFile user(SqlHelper::kUserFileName);
    for (const char* sql : kUserStatements) {
        EXPECT_EQ(user.prepareError(sql), "") << sql;
    }
}

TEST(SeedCheckTest, EveryNamedIdHasItsRow) {
    const SeedFile master(SqlHelper::kMasterFileName);
    const std::set<int> weapons = master.ids("select id from arts");
    const std::set<int> armours = master.ids("select id from protector");
    // These are exact totals of distinct ids, so adding or removing a weapon or armour row means
    // changing the number here as well.
    EXPECT_EQ(weapons.size(), 114u);
    EXPECT_EQ(armours.size(), 109u);
    expectContains(weapons, {1, 3, 20, 21, 41, 53, 156, 158, 159, 160, 161}, "weapon");
    expectContains(armours, {1, 2, 3, 4, 11, 12, 20, 21, 43, 53, 134, 300, 301, 302}, "armour");
    expectContains(master.ids("select id from ooparts"), {900}, "relic");
    expectContains(master.ids("select id from skill"), {1, 2, 3, 4, 10, 11, 12, 20, 21, 30, 40, 50, 60, 61},
                   "skill");
    expectContains(master.ids("select id from series"), range(1, 7), "series");
    expectContains(master.ids("select id from monster"), range(9001, 9006), "monster");
    // A value above zero in a weapon's specific column is the id of a monster, so both sides of
    // this check come from the seed. Zero names no monster and is left out by the query.
    expectContains(master.ids("select id from monster"),
                   master.ids("select specific from arts where specific > 0"),
                   "monster named by a weapon's specific");
    expectContains(master.ids("select id from tutorial"), range(1, 12), "tutorial");
    expectContains(master.ids("select id from trap"), range(1, 3), "trap");

    GameApplication app;
    // The lottery and drop tables come from the game code itself, so the loops below follow
    // changes made there without a second list to maintain. The call has to come before the loops
    // that read them.
    app.buildLotteryTables();
    for (const auto* list : {&app.ultraRareGachaList, &app.superRareGachaList, &app.highRareGachaList,
                             &app.rareGachaList, &app.specialGachaList}) {
        for (const auto& [key, row] : *list) {
            // In the gacha lists kind 1 is looked up among the weapons and whatever else among the
            // armours. A new kind of prize would need its own branch here.
            expectContains(row.itemKind == 1 ? weapons : armours, {row.itemId},
                           row.itemKind == 1 ? "gacha weapon" : "gacha armour");
        }
    }
    for (const auto& [key, drop] : app.dropTable) {
        // Drops use kind 1 for weapons, 2 for armours and 4 for relics, each with ids from its own
        // table. An entry of another kind is passed over, because its itemId is not looked up in
        // these tables.
        if (drop.itemKind == 1) {
            expectContains(weapons, {drop.itemId}, "drop weapon");
        } else if (drop.itemKind == 2) {
            expectContains(armours, {drop.itemId}, "drop armour");
        } else if (drop.itemKind == 4) {
            expectContains(master.ids("select id from ooparts"), {drop.itemId}, "drop relic");
        }
    }
}

// Many checks here select the rows that break a rule and expect to find none. When the game learns
// a new value, such as another emote_type, it has to be added to the matching list or the new rows
// are reported.
TEST(SeedCheckTest, TalkSeriesAndRuleChecks) {
    const SeedFile master(SqlHelper::kMasterFileName);
    const std::set<int> talks = master.ids("select id from talk");
    expectContains(talks, {1,   2,   3,   4,   5,   6,   7,   21,  22,  25,  31,  32,  36,  41,  42,
                           43,  45,  51,  52,  55,  61,  64,  65,  211, 212, 215, 221, 225, 231, 235,
                           241, 245, 251, 255, 261, 265, 101, 102, 103, 104, 201, 401, 402, 504},
                   "talk");
    // The spelling positioin_type is that of the column itself, as in the talk statement at the
    // top. Correcting it in this query alone would name a column the table does not have.
    EXPECT_TRUE(
        master
            .rows("select id from talk where positioin_type not in (0, 1) or fade_out_type not in (0, 1, 4) "
                  "or message_in_type = 9 or message_out_type = 9")
            .empty());
    // A talk is spread over several rows with the same id, and they must agree on one title. The
    // list query reads distinct pairs of id and title, so a second title would make the same talk
    // appear twice there. An id whose titles are all null counts 0 and is reported too.
    EXPECT_TRUE(master.rows("select id from talk group by id having count(distinct title) != 1").empty());
    EXPECT_TRUE(
        master.rows("select id from talk where emote_type not in (0, 1, 2, 3, 5, 8, 14, 18, 20)").empty());

    // The sets are compared for equality, not containment: a piece added to a series fails just as
    // a missing one does until its id is entered here.
    const std::pair<int, std::set<int>> groups[] = {
        {1, {10, 100, 101, 102, 103, 129, 130}},
        {2, {40, 104, 105, 106}},
        {3, {42, 107, 108, 109, 110}},
        {4, {118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 186}},
        {5, {131, 132, 133, 134, 135, 136}},
        {6, {179, 180, 181, 182, 183, 184}},
    };
    for (const auto& [series, members] : groups) {
        EXPECT_EQ(master.ids("select id from protector where series_id = " + std::to_string(series)), members)
            << "armour series " << series;
    }
    // These are the same numbers as in armour series 3, but they are weapon ids: arts and
    // protector number their rows separately. The next check allows weapons no series other than
    // 7, with 0 also accepted.
    EXPECT_EQ(master.ids("select id from arts where series_id = 7"), (std::set<int>{42, 107, 108, 109, 110}));
    EXPECT_TRUE(master.rows("select id from arts where series_id not in (0, 7)").empty());

    EXPECT_TRUE(master.rows("select id from protector where id in (300, 301, 302) and rarity < 5").empty());
    EXPECT_TRUE(master.rows("select id from skill where id in (1, 2, 10, 61) and stack_flag != 1").empty());
    EXPECT_TRUE(
        master
            .rows("select id from protector where player_file_name = '' or ignore_water_flag not in (0, 1) "
                  "or pet_mabi not between 1 and 6 or pet_uni not between 1 and 6")
            .empty());
    EXPECT_EQ(master.rows("select player_file_name from protector where id = 1"),
              std::vector<std::string>{"player_001"});
    EXPECT_TRUE(master.rows("select id from arts where specific > 0 and specific_up < 2").empty());
    // The upper damage rate must lie strictly above the lower one, so equal rates are reported as
    // well. The speed rule is in brackets because it applies only to move types 1 and 2; a monster
    // of another type may have move_speed 0.
    EXPECT_TRUE(
        master
            .rows("select id from monster where damage_max_rate <= damage_min_rate or cooltime < 1 or "
                  "finisher_count < 1 or bullet_Speed < 1 or (move_type in (1, 2) and move_speed < 1)")
            .empty());
    // The limits themselves are allowed: an attack_interval of 12 passes and 11 is reported, and
    // power may be as low as 1.
    EXPECT_TRUE(
        master
            .rows("select id from arts where damage_max_rate <= damage_min_rate or attack_interval < 12 or "
                  "power < 1")
            .empty());
    // Two monsters may not share a file_name. Grouping by the name and keeping groups of more than
    // one row returns each name that is used twice or more.
    EXPECT_TRUE(master.rows("select file_name from monster group by file_name having count(*) > 1").empty());

    const std::set<int> staff = master.ids("select id from staff");
    for (const std::string& names : master.rows("select name_type from ending")) {
        // name_type holds staff ids separated by commas: "3,7" is checked as 3 and then 7. A piece
        // that does not start with a number turns into 0 and is then looked up as staff 0.
        for (const std::string& piece : TZStringUtils::split(names, ',')) {
            EXPECT_TRUE(staff.count(std::atoi(piece.c_str()))) << "staff " << piece;
        }
    }
    EXPECT_LE(master.rows("select id from ending").size(), 25u);

    // A shooter's shot picture is named after the monster's id; it must exist once the art is in the pack.
    const std::string art = std::string(FENNARU_TEST_ASSET_DIR);
    // Zero means that the monster does not shoot and is filtered out by the query, so what this
    // loop can still catch is a negative bullet type.
    for (int bullet : master.ids("select distinct bullet_Type from monster where bullet_Type != 0")) {
        EXPECT_GE(bullet, 1);
    }
    for (int shooter : master.ids("select id from monster where bullet_Type != 0")) {
        // The name is built from the monster's id and not from its bullet_Type: a shooter with id
        // 101 needs monster_bullet101.png.
        const std::string picture = "monster_bullet" + std::to_string(shooter) + ".png";
        bool found = false;
        bool anyArt = false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
            // One walk answers two questions: whether the pack holds any PNG at all, and whether
            // this picture is among the files. The folder does not matter, since only the file
            // name is compared.
            anyArt = anyArt || entry.path().extension() == ".png";
            found = found || entry.path().filename() == picture;
        }
        // Without a single PNG the art has not been added to the pack, so a missing picture is not
        // counted as an error.
        if (anyArt) {
            EXPECT_TRUE(found) << picture;
        }
    }
}

TEST(SeedCheckTest, TextsAreFilledInBothLanguagesAndFitTheirBoxes) {
    const SeedFile master(SqlHelper::kMasterFileName);
    // The limit counts characters of the Japanese text only. The English text has to be present
    // but its length is not checked.
    struct Pair {
        const char* table;
        const char* japanese;
        const char* english;
        size_t limit;
    };
    // The Japanese column does not follow one naming pattern: monster uses name and series uses
    // series_name. That is why each entry spells out both columns instead of adding a suffix.
    const Pair pairs[] = {
        {"arts", "name_jp", "name_en", 12},
        {"arts", "flavor_text_jp", "flavor_text_en", 60},
        {"protector", "name_jp", "name_en", 12},
        {"protector", "flavor_text_jp", "flavor_text_en", 60},
        {"skill", "name_jp", "name_en", 12},
        {"skill", "flavor_text_jp", "flavor_text_en", 60},
        {"ooparts", "name_jp", "name_en", 12},
        {"ooparts", "flavor_text_jp", "flavor_text_en", 60},
        {"monster", "name", "name_en", 12},
        {"monster", "flavor_text_jp", "flavor_text_en", 60},
        {"series", "series_name", "series_name_en", 12},
        {"talk", "message_text_jp", "message_text_en", 60},
        {"tutorial", "message_jp", "message_en", 60},
        {"board", "message_jp", "message_en", 60},
        {"ending", "title_jp", "title_en", 24},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.table) + "." + pair.japanese);
        const std::string select =
            std::string("select ") + pair.japanese + ", " + pair.english + " from " + pair.table;
        for (const std::string& row : master.rows(select)) {
            // The select puts Japanese first, so the first bar divides the two texts: "abc|def"
            // splits into abc and def. A later bar stays in the English part. A null on either
            // side arrives as empty text and fails the check below.
            const size_t bar = row.find('|');
            const std::string japanese = row.substr(0, bar);
            const std::string english = row.substr(bar + 1);
            EXPECT_FALSE(japanese.empty() || english.empty()) << row;
            // The escaped string is two characters, a backslash followed by n. A real line break
            // in the text is allowed; the written-out escape is not.
            EXPECT_EQ(row.find("\\n"), std::string::npos) << row;
            EXPECT_LE(utf8Length(japanese), pair.limit) << japanese;
        }
    }
    // These are the four tables whose statements at the top read flavor_text_jp_uni.
    for (const char* table : {"arts", "protector", "ooparts", "monster"}) {
        EXPECT_TRUE(
            master.rows(std::string("select id from ") + table + " where flavor_text_jp_uni = ''").empty())
            << table;
    }
}

TEST(SeedCheckTest, StageMapsNameOnlyKnownIds) {
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FENNARU_TEST_ASSET_DIR)) {
        if (entry.path().extension() == ".tmx") {
            maps.push_back(entry.path().string());
        }
    }
    // The pack always carries the stage maps: none means the copy step is broken.
    ASSERT_FALSE(maps.empty()) << "no stage maps in the asset pack";
    const SeedFile master(SqlHelper::kMasterFileName);
    const std::set<int> monsters = master.ids("select id from monster");
    const std::set<int> boards = master.ids("select id from board");
    const std::set<int> tutorials = master.ids("select id from tutorial");
    const std::set<int> traps = master.ids("select id from trap");
    // The position in this array is the box's kind: 0 skill, 1 weapon, 2 armour, 4 relic, and 5
    // with the fixed ids 1 and 2. The empty set at 3 only keeps the later entries in place, so the
    // order must not change.
    const std::set<int> byKind[] = {master.ids("select id from skill"),     master.ids("select id from arts"),
                                    master.ids("select id from protector"), {},
                                    master.ids("select id from ooparts"),   {1, 2}};
    for (const std::string& path : maps) {
        SCOPED_TRACE(path);
        const auto map = engine::TmxReader::load(path);
        // The load result is used right below, so a map that cannot be read ends the test here.
        // SCOPED_TRACE adds the path to the message.
        ASSERT_NE(map, nullptr);
        for (const engine::TmxObjectGroup& group : map->objectGroups()) {
            for (const engine::TmxProperties& object : group.objects) {
                const int id = object.getInt("id", -1);
                // Id 9000 is accepted in set_Monster without a row in the monster table. An object
                // with no id falls back to -1 and goes through the lookup like any other number.
                if (group.name == "set_Monster" && id != 9000) {
                    expectContains(monsters, {id}, "monster");
                } else if (group.name == "set_Board") {
                    expectContains(boards, {id}, "board");
                } else if (group.name == "tutorial") {
                    expectContains(tutorials, {id}, "tutorial");
                } else if (group.name == "set_Trap") {
                    // A trap is matched through its type property, unlike the monsters, boards and
                    // tutorials, which are matched by id.
                    expectContains(traps, {object.getInt("type", -1)}, "trap type");
                } else if (group.name == "set_Box") {
                    const int kind = object.getInt("kind", -1);
                    // The range test also protects the index into byKind, which has six entries.
                    // Kind 3 and kinds outside 0 to 5 are skipped, so their item_id is not
                    // checked.
                    if (kind >= 0 && kind <= 5 && kind != 3) {
                        expectContains(byKind[kind], {object.getInt("item_id", -1)}, "box item");
                    }
                }
            }
        }
    }
}

// Unlike the tests above, which query the seed files directly, this one launches the data layer
// and asks its controllers what a new player would get.
class FreshSaveTest : public DataTest {};

TEST_F(FreshSaveTest, ANewPlayerCanStart) {
    launch();
    EXPECT_EQ(TalkManageController::getCount(), 0) << "the opening shows";
    // With nothing cleared, world 1 has to lead to its first dungeon and first stage.
    const StageClearData next = StageClearController::getCurrentStageData(1);
    EXPECT_EQ(next.dungeonId, 1);
    EXPECT_EQ(next.stageId, 1);
    EXPECT_TRUE(StageClearController::isStarted());
    const UserData user = UserDataController::getUserData();
    // What the player wears must also be in the inventory. Looking up the worn id and getting the
    // same id back ties the user_data row to the inventory table; the armour check does the same.
    EXPECT_EQ(InventoryArtsController::getInventoryArtsData(user.outfitArtsId).artsId, user.outfitArtsId);
    EXPECT_EQ(InventoryProtectorController::getInventoryProtectorData(user.outfitProtectorId).protectorId,
              user.outfitProtectorId);
    EXPECT_FLOAT_EQ(StageController::getTotalCompRate(), 0.0f);
    // The seed must already carry version 3, the number to which SqlHelperTest expects an older
    // save to be raised.
    EXPECT_EQ(count(DBType::User, "select version from db_version"), 3);
    EXPECT_EQ(count(DBType::User, "select count(*) from stage"), 74);
}

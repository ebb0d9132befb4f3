// The lottery lists and the random-box drop table the game carries in code.
#include "game/app/GameApplication.h"
#include "game/app/TZMathUtils.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr int kWeapon = 1;
constexpr int kArmour = 2;
constexpr int kMoney = 3;
constexpr int kRelic = 4;

const char* const kDefaultLabel = "がちゃ１１";

/// A run of consecutive rows of one kind.
struct Run {
    // The id list refers to a temporary array that lives only as long as the expression holding
    // the braces. A Run may be passed straight to makeList but must not be stored.
    int kind;
    std::initializer_list<int> ids;
};

/// Builds a list keyed 0..n-1 from runs of rows, then applies the labels that differ from the default.
std::map<int, GameApplication::GachaData> makeList(std::initializer_list<Run> runs,
                                                   const std::vector<std::pair<int, const char*>>& labels) {
    // Keys run on across the runs without a gap: runs of 3, 6 and 2 ids take keys 0 to 2, 3 to 8
    // and 9 to 10. Inserting an id therefore shifts every later key, and the label keys must be
    // moved with it.
    std::map<int, GameApplication::GachaData> list;
    int key = 0;
    for (const Run& run : runs) {
        for (int id : run.ids) {
            list[key++] = GameApplication::GachaData{id, kDefaultLabel, 2, run.kind, 0};
        }
    }
    for (const auto& [labelKey, label] : labels) {
        // Indexing a key beyond the last row would add a new row with item id 0, so label keys
        // must stay below the number of ids.
        list[labelKey].label = label;
    }
    return list;
}

// Both ends are included, so 0 to 32 labels 33 rows; a start above the end gives no labels.
std::vector<std::pair<int, const char*>> labelRange(int from, int to, const char* label) {
    std::vector<std::pair<int, const char*>> labels;
    for (int k = from; k <= to; ++k) {
        labels.emplace_back(k, label);
    }
    return labels;
}

} // namespace

void GameApplication::buildLotteryTables() {
    // The counts stand in the order R, HR, SR, UR and match the lengths of the four lists below; a
    // row added to or taken from a list needs its count changed here too.
    gachaLevels = {{0, GachaLevel{78, 43, 37, 11}}};

    ultraRareGachaList = makeList(
        {{kArmour, {103, 110, 185}}, {kWeapon, {112, 137, 149, 157, 167, 505}}, {kArmour, {123, 189}}}, {});

    superRareGachaList =
        makeList({{kArmour, {50, 51, 52, 106, 109, 136, 152, 155, 160, 166, 167, 181}},
                  {kWeapon, {53, 106, 115, 136, 150, 151, 500, 501, 502, 503, 504, 506, 507, 508}},
                  {kArmour, {129, 122}},
                  {kWeapon, {116}},
                  {kArmour, {300, 301, 302}},
                  {kWeapon, {119, 166}},
                  {kArmour, {186, 188}},
                  {kWeapon, {173}}},
                 {{0, "がちゃ４"},
                  {29, "BURMALO"},
                  {30, "VNT"},
                  {31, "ポルカン"},
                  {34, "クリオネ"},
                  {35, "オオグソク"},
                  {36, "木製バット"}});

    // Labels 38 to 42 belong to the last five rows: armour 187 and 190, then weapons 174, 175 and
    // 177.
    highRareGachaList = makeList({{kArmour, {23, 30, 32, 40, 41, 101, 102, 105, 108}},
                                  {kWeapon, {164}},
                                  {kArmour, {130, 131, 132, 133, 139, 154, 168, 175, 180, 184}},
                                  {kWeapon, {23, 31, 33, 135, 50, 51, 52, 101, 103, 105, 122, 138, 139, 147}},
                                  {kArmour, {121, 124, 125}},
                                  {kWeapon, {42}},
                                  {kArmour, {187, 190}},
                                  {kWeapon, {174, 175, 177}}},
                                 {{0, "がちゃ４"},
                                  {38, "プラナリア"},
                                  {39, "魚人"},
                                  {40, "ピコピコ"},
                                  {41, "プラナリア"},
                                  {42, "レイピア"}});

    rareGachaList = makeList(
        {{kArmour, {2,   3,   11,  12,  20,  22,  31,  54,  100, 104, 107, 115, 117, 135, 140, 141, 142, 143,
                    144, 145, 151, 156, 157, 158, 161, 171, 173, 174, 177, 178, 179, 182, 183, 127, 4}},
         {kWeapon, {4, 5, 10, 11, 13, 14, 20, 21, 22, 30, 32, 40, 107, 110, 111, 117, 118}},
         {kArmour, {128}},
         {kWeapon, {120, 121, 123, 124, 126, 127, 128, 141, 142, 143, 152, 153, 163, 165}},
         {kArmour, {118, 119, 120, 126}},
         {kWeapon, {168, 169, 170, 171, 172, 176, 178}}},
        labelRange(0, 32, "がちゃ４"));
    const char* const rareCollaboration[] = {"おしゃもじ",   "カジキ",         "たけのこ", "テニスラケット",
                                             "ノコギリエイ", "フランクフルト", "一升瓶"};
    for (int i = 0; i < 7; ++i) {
        // Key 71 is the first row of the last weapon run, since the runs before it hold 35 + 17 +
        // 1 + 14 + 4 = 71 rows. The seven labels cover keys 71 to 77, the end of the list.
        rareGachaList[71 + i].label = rareCollaboration[i];
    }

    // Only the SR count is above zero, and its 3 matches the three rows of the special list.
    specialGachaLevels = {{0, GachaLevel{0, 0, 3, 0}}};

    specialGachaList = makeList({{kArmour, {300, 301, 302}}}, {{0, "BURMALO"}, {1, "VNT"}, {2, "ポルカン"}});

    // The rates of each group add up to 100: 30 + 30 + 4 x 10 for group 1 and 30 + 25 + 3 x 15 for
    // group 2. Keys start at 1, which leaves 0 free as drawDropKey's answer for no row.
    dropTable = {
        {1, DropData{1, kMoney, 0, 30, 1, 10000, 30000}},  {2, DropData{1, kRelic, 900, 30, 1, 0, 0}},
        {3, DropData{1, kArmour, 53, 10, 1, 0, 0}},        {4, DropData{1, kWeapon, 156, 10, 1, 0, 0}},
        {5, DropData{1, kWeapon, 160, 10, 1, 0, 0}},       {6, DropData{1, kArmour, 43, 10, 1, 0, 0}},
        {7, DropData{2, kMoney, 0, 30, 1, 30000, 100000}}, {8, DropData{2, kRelic, 900, 25, 1, 0, 0}},
        {9, DropData{2, kWeapon, 159, 15, 1, 0, 0}},       {10, DropData{2, kWeapon, 161, 15, 1, 0, 0}},
        {11, DropData{2, kWeapon, 158, 15, 1, 0, 0}},
    };
}

// The map is walked in ascending key order, so key order fixes which rolls each row owns. In group
// 1 a roll of 65 passes the sums 30 and 60 and stops at 70, giving key 3; in group 2 the sums are
// 30, 55 and 70, giving key 9.
int GameApplication::drawDropKey(int group) const {
    const int roll = TZMathUtils::get_random_mt(100);
    int sum = 0;
    for (const auto& [key, row] : dropTable) {
        if (row.group != group) {
            continue;
        }
        sum += row.rate;
        // The comparison is strict because rolls start at 0: a first row with rate 30 takes rolls
        // 0 to 29, exactly 30 of the 100.
        if (roll < sum) {
            return key;
        }
    }
    return 0;
}

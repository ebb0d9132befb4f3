/*
 * Builds a constant list of preset steps once and serves it by reference. Small helpers turn each
 * kind of save change into an action value, so a row reads as stage key, ordered actions, level
 * and gold. The code only describes the changes and applies none of them.
 */
#include "game/scenes/retired/BalancePresetTable.h"

namespace {

using Kind = BalancePresetAction::Kind;

// Shared base of the helpers below. Fields it leaves alone keep their defaults, so dungeon and
// stage stay 0 and boxIds stays empty for every kind except Boxes.
BalancePresetAction item(Kind kind, int id, int value = 0) {
    BalancePresetAction action;
    action.kind = kind;
    action.id = id;
    action.value = value;
    return action;
}

BalancePresetAction weapon(int id) {
    return item(Kind::Weapon, id);
}
BalancePresetAction armour(int id) {
    return item(Kind::Armour, id);
}
BalancePresetAction skill(int id) {
    return item(Kind::Skill, id);
}
// Levels are absolute, not increments: weapon 3 appears with 4, then 5, then 8 in later rows, and
// these do not add up.
BalancePresetAction power(int id, int level) {
    return item(Kind::WeaponPower, id, level);
}
BalancePresetAction defence(int id, int level) {
    return item(Kind::ArmourDefence, id, level);
}
BalancePresetAction equipWeapon(int id) {
    return item(Kind::EquipWeapon, id);
}
BalancePresetAction equipArmour(int id) {
    return item(Kind::EquipArmour, id);
}
BalancePresetAction leftSkill(int id) {
    return item(Kind::LeftSkill, id);
}
BalancePresetAction rightSkill(int id) {
    return item(Kind::RightSkill, id);
}

// The dungeon and stage name where the boxes lie, not the step holding the action: step 1-3 uses
// boxes({1}, 1, 2, 3), which is box 1 of stage 1-2 with a count of 3.
BalancePresetAction boxes(std::vector<int> ids, int dungeon, int stage, int boxCount) {
    BalancePresetAction action = item(Kind::Boxes, 0, boxCount);
    action.dungeon = dungeon;
    action.stage = stage;
    action.boxIds = std::move(ids);
    return action;
}

// Rows rely on the field order of BalancePresetStep; level and gold are both int, so swapping them
// still compiles. Within a row, an item's grant precedes its levelling or equipping. Empty actions
// mean that only level and gold change.
std::vector<BalancePresetStep> buildSteps() {
    return {
        {1, 1, {}, 1, 0},
        {1, 2, {skill(1), boxes({1}, 1, 1, 2)}, 2, 17},
        {1, 3, {skill(2), rightSkill(2), boxes({1}, 1, 2, 3)}, 4, 35},
        {1, 4, {skill(3), leftSkill(3), boxes({1}, 1, 3, 3)}, 5, 57},
        {1, 5, {power(1, 2)}, 11, 105},
        {2,
         1,
         {armour(2), armour(3), equipArmour(3), boxes({3, 4}, 1, 3, 4), boxes({1, 3}, 1, 4, 4), power(1, 2)},
         16,
         315},
        {2,
         2,
         {weapon(3), power(3, 4), armour(4), skill(10), equipWeapon(3), equipArmour(4), boxes({2}, 1, 5, 10),
          boxes({2}, 1, 3, 4), boxes({2}, 2, 1, 6)},
         20,
         261},
        {2, 3, {}, 22, 408},
        {2, 4, {defence(4, 3)}, 29, 398},
        {2,
         5,
         {armour(11), defence(11, 3), skill(11), skill(12), equipArmour(11), leftSkill(12), rightSkill(11),
          boxes({2}, 2, 3, 12), boxes({2, 3}, 2, 4, 20)},
         36,
         1000},
        {3,
         1,
         {power(3, 5), defence(11, 5), armour(12), rightSkill(2), leftSkill(3), boxes({1}, 2, 5, 7)},
         41,
         974},
        {3,
         2,
         {power(3, 8), weapon(20), armour(20), equipWeapon(20), equipArmour(20),
          boxes({1, 2, 3, 4}, 3, 1, 100)},
         46,
         1300},
        {3, 3, {weapon(21), armour(21), boxes({1, 2}, 3, 2, 33)}, 54, 1800},
        {3, 4, {skill(20), power(20, 8), boxes({2}, 3, 3, 12)}, 60, 1200},
        {3, 5, {}, 68, 3000},
        {4, 1, {power(20, 10), defence(20, 11)}, 74, 550},
        {4, 2, {}, 76, 1110},
        {4, 3, {defence(20, 15), skill(30), rightSkill(30), boxes({1}, 4, 2, 14)}, 85, 800},
        {4, 4, {power(20, 11), defence(20, 17)}, 92, 548},
        {4, 5, {power(20, 14)}, 100, 500},
        {5, 1, {power(20, 18), rightSkill(2)}, 112, 982},
        {5, 2, {}, 115, 1586},
        {5, 3, {skill(40), rightSkill(40), boxes({1}, 5, 2, 16)}, 120, 2500},
        {5, 4, {}, 128, 6000},
        {5, 5, {power(20, 22), defence(20, 23)}, 140, 1476},
        {6, 1, {armour(43), equipArmour(43), rightSkill(2), boxes({1}, 5, 1, 14)}, 141, 1956},
        {6, 2, {weapon(41), power(41, 16), defence(43, 8), equipWeapon(41), boxes({2}, 5, 2, 32)}, 161, 807},
        {6, 3, {}, 169, 4051},
        {6, 4, {power(41, 19), defence(43, 10)}, 175, 1654},
        {6, 5, {power(41, 23), defence(43, 14)}, 192, 2040},
    };
}

} // namespace

// Built on the first call and never modified afterwards, so references and the pointers from
// find() stay valid.
const std::vector<BalancePresetStep>& BalancePresetTable::steps() {
    static const std::vector<BalancePresetStep> table = buildSteps();
    return table;
}

// Linear scan in which the first match wins, so a second row with the same key would never be
// found. Callers must check for null.
const BalancePresetStep* BalancePresetTable::find(int dungeon, int stage) {
    for (const BalancePresetStep& step : steps()) {
        if (step.dungeon == dungeon && step.stage == stage) {
            return &step;
        }
    }
    return nullptr;
}

#pragma once

#include <vector>

/// One save change of a balance preset step, in the words of the preset table.
struct BalancePresetAction {
    enum class Kind {
        Weapon,        ///< owns weapon `id`
        Armour,        ///< owns armour `id`
        Skill,         ///< owns skill `id`
        WeaponPower,   ///< weapon `id` at power level `value`
        ArmourDefence, ///< armour `id` at defence level `value`
        EquipWeapon,   ///< weapon `id` equipped
        EquipArmour,   ///< armour `id` equipped
        LeftSkill,     ///< skill `id` in the left slot
        RightSkill,    ///< skill `id` in the right slot
        Boxes,         ///< boxes `boxIds` of stage (dungeon, stage) opened; its rate over `value` boxes
    };

    Kind kind = Kind::Weapon;
    int id = 0;
    int value = 0;
    int dungeon = 0;
    int stage = 0;
    std::vector<int> boxIds;
};

/// The preset of one stage of world 1: its actions in order, then the level and gold it sets.
struct BalancePresetStep {
    int dungeon = 0;
    int stage = 0;
    std::vector<BalancePresetAction> actions;
    int level = 1;
    int gold = 0;
};

/// The fixed balance presets of world 1, one step per stage from 1-1 to 6-5, in play order. The box
/// counts are the preset's own, also where one stage gets two different counts.
class BalancePresetTable {
public:
    static const std::vector<BalancePresetStep>& steps();
    /// The step of (dungeon, stage), or null when the table has none (dungeon 7 has none).
    static const BalancePresetStep* find(int dungeon, int stage);
};

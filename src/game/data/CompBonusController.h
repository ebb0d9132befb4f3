#pragma once

#include "game/data/DBType.h"

#include <vector>

inline constexpr DBType compBonusDbType = DBType::User;

/// The series whose completion bonus has been granted (table comp_bonus).
class CompBonusController {
public:
    static std::vector<int> getAllBonus();
    /// compId when it is recorded, else 0.
    static int getBonus(int compId);
    /// True when the row was added.
    static bool insertCompBonus(int compId);
    static void deleteAll();
};

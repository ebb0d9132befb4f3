#pragma once

#include "game/data/DBType.h"

inline constexpr DBType tutorialManageDbType = DBType::User;

/// Which tutorials have been shown (table tutorial_manage).
class TutorialManageController {
public:
    /// Whether the tutorial was shown (the first row's flag).
    static bool getTutorialManage(int id);
    /// 1 when any row exists, else 0.
    static int getCount();
    static void insertTutorialManage(int id, bool flag);
    static void updateTutorialManage(int id, bool flag);
    static void deleteAll();
};

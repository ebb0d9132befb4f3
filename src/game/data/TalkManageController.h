#pragma once

#include "game/data/DBType.h"

inline constexpr DBType talkManageDbType = DBType::User;

/// Which talks have been seen (table talk_manage; a replay adds a row).
class TalkManageController {
public:
    /// Whether the talk was seen in any world (the first row's flag).
    static bool getTalkManage(int id);
    static bool getTalkManage(int worldId, int id);
    /// 1 when any talk was recorded under the world, else 0.
    static int getCount(int worldId);
    /// 1 when any talk was ever recorded, else 0.
    static int getCount();
    static void insertTalkManage(int worldId, int id, bool flag);
    static void updateTalkManage(int worldId, int id, bool flag);
    static void deleteAll();
};

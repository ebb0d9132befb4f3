#pragma once

#include "game/data/DBType.h"

inline constexpr DBType readBoardsDbType = DBType::User;

/// Which signboards have been read (table read_boards).
class ReadBoardsController {
public:
    /// True when the signboard HAS been read.
    static bool selectReadCollection(int boardId);
    /// Records a reading; a signboard read before stays one row.
    static void insert(int boardId);
    static void deleteAll();
};

#pragma once

/// Names one of the game's two database files.
enum class DBType : int {
    Master = 0, ///< "fennaru_master.sqlite", the catalogue; read only after its preparation
    User = 1,   ///< "fennaru_userdata.sqlite", the player's save
};

#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// A message of a signboard.
struct BoardData {
    int id = 0;
    std::string message; ///< current language
};

inline constexpr DBType boardDbType = DBType::Master;

/// The texts of table board.
class BoardController {
public:
    /// The message of the id; id 0 and an empty message when there is none.
    static BoardData getBoard(int id);
    static std::vector<BoardData> getAllBoards();
    /// Every row writes the same record: the last one returned wins.
    static BoardData select(const std::string& sql);
    static std::vector<BoardData> selectAll(const std::string& sql);
};

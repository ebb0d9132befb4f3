/*
 * Reads signboard texts from the master database: this class supplies the table name and the
 * record type, while MessageTable builds the SQL and fills the records.
 */
#include "game/data/BoardController.h"

#include "game/data/MessageTable.h"

BoardData BoardController::getBoard(int id) {
    return select(MessageTable::byIdStatement("board", id));
}

std::vector<BoardData> BoardController::getAllBoards() {
    return selectAll(MessageTable::allStatement("board"));
}

BoardData BoardController::select(const std::string& sql) {
    return MessageTable::readLast<BoardData>(boardDbType, sql);
}

std::vector<BoardData> BoardController::selectAll(const std::string& sql) {
    return MessageTable::readAll<BoardData>(boardDbType, sql);
}

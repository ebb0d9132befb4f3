/*
 * Keeps the set of read signboards in the user database, where the presence of a row is the whole
 * record: a query tests for it, an insert adds it and deleteAll empties the set.
 */
#include "game/data/ReadBoardsController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

bool ReadBoardsController::selectReadCollection(int boardId) {
    return SqlOperation::hasRow(
        readBoardsDbType, formatString("select board_id from read_boards where board_id = %d", boardId));
}

void ReadBoardsController::insert(int boardId) {
    SqlOperation::execute(readBoardsDbType,
                          formatString("insert into read_boards (board_id) values (%d)", boardId));
}

void ReadBoardsController::deleteAll() {
    SqlOperation::execute(readBoardsDbType, "delete from read_boards");
}

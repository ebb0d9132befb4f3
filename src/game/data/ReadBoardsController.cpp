#include "game/data/ReadBoardsController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

bool ReadBoardsController::selectReadCollection(int boardId) {
    SqlConnection connection(readBoardsDbType);
    bool found = false;
    connection.forEachRow(formatString("select board_id from read_boards where board_id = %d", boardId),
                          [&](const SqlRow&) { found = true; });
    return found;
}

void ReadBoardsController::insert(int boardId) {
    SqlConnection connection(readBoardsDbType);
    connection.execute(formatString("insert into read_boards (board_id) values (%d)", boardId));
}

void ReadBoardsController::deleteAll() {
    SqlConnection connection(readBoardsDbType);
    connection.execute("delete from read_boards");
}

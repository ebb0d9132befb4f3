#include "game/data/BoardController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlText.h"

namespace {
const char* messageColumn() {
    return SqlText::pick("message_jp", "message_en");
}
} // namespace

BoardData BoardController::getBoard(int id) {
    return select(engine::formatString("select id, %s from board where id = %d", messageColumn(), id));
}

std::vector<BoardData> BoardController::getAllBoards() {
    return selectAll(engine::formatString("select id, %s from board order by id", messageColumn()));
}

BoardData BoardController::select(const std::string& sql) {
    BoardData data;
    SqlConnection connection(boardDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        data.id = row.getInt(0);
        data.message = row.getText(1);
    });
    return data;
}

std::vector<BoardData> BoardController::selectAll(const std::string& sql) {
    std::vector<BoardData> rows;
    SqlConnection connection(boardDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        BoardData data;
        data.id = row.getInt(0);
        data.message = row.getText(1);
        rows.push_back(std::move(data));
    });
    return rows;
}

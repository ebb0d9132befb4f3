#include "game/data/TutorialController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlText.h"

namespace {
const char* messageColumn() {
    return SqlText::pick("message_jp", "message_en");
}
} // namespace

TutorialData TutorialController::getTutorial(int id) {
    return select(engine::formatString("select id, %s from tutorial where id = %d", messageColumn(), id));
}

std::vector<TutorialData> TutorialController::getAllTutorials() {
    return selectAll(engine::formatString("select id, %s from tutorial order by id", messageColumn()));
}

TutorialData TutorialController::select(const std::string& sql) {
    TutorialData data;
    SqlConnection connection(tutorialDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        data.id = row.getInt(0);
        data.message = row.getText(1);
    });
    return data;
}

std::vector<TutorialData> TutorialController::selectAll(const std::string& sql) {
    std::vector<TutorialData> rows;
    SqlConnection connection(tutorialDbType);
    connection.forEachRow(sql, [&](const SqlRow& row) {
        TutorialData data;
        data.id = row.getInt(0);
        data.message = row.getText(1);
        rows.push_back(std::move(data));
    });
    return rows;
}

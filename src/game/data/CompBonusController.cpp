#include "game/data/CompBonusController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

std::vector<int> CompBonusController::getAllBonus() {
    std::vector<int> ids;
    SqlConnection connection(compBonusDbType);
    connection.forEachRow("select comp_id from comp_bonus ",
                          [&](const SqlRow& row) { ids.push_back(row.getInt(0)); });
    return ids;
}

int CompBonusController::getBonus(int compId) {
    int found = 0;
    SqlConnection connection(compBonusDbType);
    connection.forEachRow(formatString("select comp_id from comp_bonus where comp_id = %d ", compId),
                          [&](const SqlRow& row) { found = row.getInt(0); });
    return found;
}

bool CompBonusController::insertCompBonus(int compId) {
    SqlConnection connection(compBonusDbType);
    return connection.execute(formatString("insert into comp_bonus (comp_id) values (%d)", compId));
}

void CompBonusController::deleteAll() {
    SqlConnection connection(compBonusDbType);
    connection.execute("delete from comp_bonus");
}

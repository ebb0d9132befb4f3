/*
 * Keeps a set of series ids in the player's save, one short SQL statement per call, with
 * SqlOperation running each one.
 */
#include "game/data/CompBonusController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

std::vector<int> CompBonusController::getAllBonus() {
    return SqlOperation::allRows<int>(compBonusDbType, "select comp_id from comp_bonus ",
                                      [](int& id, const SqlRow& row) { id = row.getInt(0); });
}

// The 0 passed as the starting value survives when no row matches, so a compId of 0 would read the
// same whether it is recorded or not.
int CompBonusController::getBonus(int compId) {
    return SqlOperation::lastRow(compBonusDbType,
                                 formatString("select comp_id from comp_bonus where comp_id = %d ", compId),
                                 0, [](int& found, const SqlRow& row) { found = row.getInt(0); });
}

bool CompBonusController::insertCompBonus(int compId) {
    return SqlOperation::execute(compBonusDbType,
                                 formatString("insert into comp_bonus (comp_id) values (%d)", compId));
}

void CompBonusController::deleteAll() {
    SqlOperation::execute(compBonusDbType, "delete from comp_bonus");
}

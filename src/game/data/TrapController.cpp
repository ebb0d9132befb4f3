/*
 * Looks up one row of the trap table by id and copies its columns by position into a record that
 * starts out as all zeros.
 */
#include "game/data/TrapController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlOperation.h"

TrapParamData TrapController::getTrapData(int id) {
    return SqlOperation::lastRow(
        trapDbType, engine::formatString("select id, add_hp, max_invoke_fps from trap where id = %d", id),
        TrapParamData{}, [](TrapParamData& data, const SqlRow& row) {
            data.id = row.getInt(0);
            data.addHp = row.getInt(1);
            data.maxInvokeFps = row.getInt(2);
        });
}

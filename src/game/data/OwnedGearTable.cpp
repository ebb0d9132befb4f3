/*
 * Writes gear into an inventory table whose names the caller supplies, so one routine serves
 * several inventories. Each item is looked up, then inserted, updated or left alone, all over one
 * connection.
 */
#include "game/data/OwnedGearTable.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

// With the header's sample names, id 7 and plus 2 end in "(arts_id, plus, power_level,
// attack_interval_level) values (7, 2, 1, 1)".
std::string OwnedGearTable::insertStatement(const OwnedGearColumns& columns, int id, int plus) {
    return formatString("insert into %s (%s, plus, %s) values (%d, %d, %s)", columns.table, columns.idColumn,
                        columns.levelColumns, id, plus, columns.levelValues);
}

void OwnedGearTable::insertOrRaisePlus(DBType type, const OwnedGearColumns& columns,
                                       const std::vector<OwnedGearItem>& items) {
    SqlConnection connection(type);
    for (const OwnedGearItem& item : items) {
        int storedPlus = 0;
        const bool owned = connection.firstRow(
            formatString("select plus from %s where %s = %d", columns.table, columns.idColumn, item.id),
            [&](const SqlRow& row) { storedPlus = row.getInt(0); });
        if (!owned) {
            connection.execute(insertStatement(columns, item.id, item.plus));
        } else if (storedPlus < item.plus) {
            // Only plus is written, so forge levels stay. A stored 3 offered 5 becomes 5; offered
            // 3 or 2, it reaches no statement.
            connection.execute(formatString("update %s set plus = %d where %s = %d", columns.table, item.plus,
                                            columns.idColumn, item.id));
        }
    }
}

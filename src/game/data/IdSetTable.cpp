/*
 * Treats a table as a set of ids: the table and column names arrive in IdSetColumns and are
 * formatted into the SQL as they are, so one body of code serves several inventories.
 */
#include "game/data/IdSetTable.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

bool IdSetTable::lacks(DBType type, const IdSetColumns& columns, int id) {
    return !SqlOperation::hasRow(type, formatString("select %s from %s where %s = %d", columns.idColumn,
                                                    columns.table, columns.idColumn, id));
}

int IdSetTable::count(DBType type, const IdSetColumns& columns) {
    return SqlOperation::firstInt(
        type, formatString("select count(%s) from %s", columns.idColumn, columns.table), 0);
}

std::string IdSetTable::insertStatement(const IdSetColumns& columns, int id) {
    return formatString("insert or ignore into %s (%s) values (%d)", columns.table, columns.idColumn, id);
}

// Builds the statements first and hands them over together. An id repeated in the list gives a
// repeated statement, which "or ignore" turns into a no-op.
void IdSetTable::insertEach(DBType type, const IdSetColumns& columns, const std::vector<int>& ids) {
    std::vector<std::string> statements;
    statements.reserve(ids.size());
    for (int id : ids) {
        statements.push_back(insertStatement(columns, id));
    }
    SqlOperation::executeEach(type, statements);
}

void IdSetTable::deleteAll(DBType type, const IdSetColumns& columns) {
    SqlOperation::execute(type, formatString("delete from %s", columns.table));
}

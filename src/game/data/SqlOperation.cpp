/*
 * Wraps single statements and lists of writes in a SqlConnection that lives on the stack for
 * exactly one call.
 */
#include "game/data/SqlOperation.h"

bool SqlOperation::execute(DBType type, const std::string& sql) {
    SqlConnection connection(type);
    return connection.execute(sql);
}

void SqlOperation::executeEach(DBType type, const std::vector<std::string>& statements) {
    SqlConnection connection(type);
    for (const std::string& sql : statements) {
        connection.execute(sql);
    }
}

int SqlOperation::firstInt(DBType type, const std::string& sql, int fallback) {
    SqlConnection connection(type);
    return connection.firstInt(sql, fallback);
}

bool SqlOperation::hasRow(DBType type, const std::string& sql) {
    SqlConnection connection(type);
    // The callback is empty because firstRow's return value already tells whether a row came.
    return connection.firstRow(sql, [](const SqlRow&) {});
}

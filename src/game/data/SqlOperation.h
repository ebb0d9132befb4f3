#pragma once

#include "game/data/DBType.h"
#include "game/data/SqlConnection.h"

#include <string>
#include <utility>
#include <vector>

/// The shapes of operation the table classes share. Each call is one operation: it takes a connection
/// of its own (SqlConnection, so a call made inside another operation shares that one's connections),
/// runs its statements, finalizes them and lets the connection go. Failures are logged by SqlConnection
/// and leave the defaults. Main thread only.
class SqlOperation {
public:
    /// Runs one write; true when it succeeded.
    static bool execute(DBType type, const std::string& sql);
    /// Runs the writes in order on one connection, each as a statement of its own; a failed one does not
    /// stop the next.
    static void executeEach(DBType type, const std::vector<std::string>& statements);
    /// Column 0 of the first row as an integer, or `fallback` when there is no row or the query fails.
    static int firstInt(DBType type, const std::string& sql, int fallback = 0);
    /// True when the query returns at least one row (false when it fails).
    static bool hasRow(DBType type, const std::string& sql);

    /// Writes every row into one record that starts as `record`: the last row returned wins, and with no
    /// row the record comes back as it was given.
    template <typename Record, typename Fill>
    static Record lastRow(DBType type, const std::string& sql, Record record, Fill fill) {
        SqlConnection connection(type);
        connection.forEachRow(sql, [&](const SqlRow& row) { fill(record, row); });
        return record;
    }

    /// A value-initialised record filled from the first row only; the defaults when there is none.
    template <typename Record, typename Fill>
    static Record firstRow(DBType type, const std::string& sql, Fill fill) {
        Record record{};
        SqlConnection connection(type);
        connection.firstRow(sql, [&](const SqlRow& row) { fill(record, row); });
        return record;
    }

    /// One value-initialised record per row, filled by `fill`, in the statement's order.
    template <typename Record, typename Fill>
    static std::vector<Record> allRows(DBType type, const std::string& sql, Fill fill) {
        std::vector<Record> rows;
        SqlConnection connection(type);
        connection.forEachRow(sql, [&](const SqlRow& row) {
            Record record{};
            fill(record, row);
            rows.push_back(std::move(record));
        });
        return rows;
    }

    /// The first record of a list read, or the record's defaults when the list is empty.
    template <typename Record> static Record frontOrDefault(const std::vector<Record>& rows) {
        return rows.empty() ? Record{} : rows.front();
    }
};

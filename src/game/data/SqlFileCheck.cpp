/*
 * Sorts a database file into a state and a reason, cheapest test first: stat settles missing,
 * unreachable, irregular and empty files before SQLite is involved. What remains is opened and
 * queried for the table and then for a row in it, and the first failing step decides the result.
 * SQLite's error codes pass through one function that separates broken content from a file that
 * merely cannot be used now.
 */
#include "game/data/SqlFileCheck.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using State = SqlFileCheck::State;
using Result = SqlFileCheck::Result;

/// A failed open or statement: broken only when SQLite says the bytes are no database.
Result failureOf(sqlite3* db, int code, const char* doing) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        message += engine::formatString(": %s", std::strerror(systemError));
    }
    // The low byte is the primary code, so an extended code such as SQLITE_BUSY_RECOVERY (261) is
    // handled as SQLITE_BUSY (5).
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return {State::Broken, "is not a database"};
    case SQLITE_CORRUPT:
        return {State::Broken, "is malformed (" + message + ")"};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {State::Unavailable, "is locked by another process (" + message + ")"};
    default:
        return {State::Unavailable, engine::formatString("cannot be %s (%s)", doing, message.c_str())};
    }
}

/// Runs a one-value query; SQLITE_OK with `value` set, else the failing code.
int firstValue(sqlite3* db, const std::string& sql, int& value) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        value = code == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
        // A query without rows ends in SQLITE_DONE and counts as success with value 0.
        code = code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
    }
    // Finalizing null does nothing, so a failed prepare can pass through here too.
    sqlite3_finalize(statement);
    return code;
}

Result checkOpen(sqlite3* db, const std::string& table) {
    // The first read of the schema is where SQLite rolls back a journal a killed writer left.
    int tables = 0;
    int code = firstValue(
        db, "select count(*) from sqlite_master where type = 'table' and name = '" + table + "'", tables);
    if (code != SQLITE_OK) {
        return failureOf(db, code, "read");
    }
    if (tables == 0) {
        return {State::Broken, "has no " + table + " table"};
    }
    int rows = 0;
    // The inner limit makes the count 0 or 1, so a large table is not scanned.
    code = firstValue(db, "select count(*) from (select 1 from \"" + table + "\" limit 1)", rows);
    if (code != SQLITE_OK) {
        return failureOf(db, code, "read");
    }
    if (rows == 0) {
        return {State::Broken, "has no row in its " + table + " table"};
    }
    return {State::Usable, "is usable"};
}

} // namespace

Result SqlFileCheck::check(const std::string& path, const std::string& recordTable) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return {State::Missing, "does not exist"};
        }
        return {State::Unavailable, engine::formatString("cannot be reached (%s)", std::strerror(errno))};
    }
    if (!S_ISREG(info.st_mode)) {
        return {State::Unavailable, "is not a regular file"};
    }
    if (info.st_size == 0) {
        return {State::Broken, "is empty"};
    }

    SqlConnection::prepareLibrary();
    sqlite3* db = nullptr;
    // SQLite usually does not read the content on opening, so a file that is no database tends to
    // fail at the first query in checkOpen instead.
    const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Result result;
    if (code != SQLITE_OK) {
        result = failureOf(db, code, "opened");
    } else {
        // Set before the first query, which may already meet another process's lock.
        sqlite3_busy_timeout(db, SqlConnection::kBusyTimeoutMs);
        result = checkOpen(db, recordTable);
    }
    // A failed open usually still yields a handle that must be closed; closing null is harmless.
    // The reason text is already copied out of the handle by now.
    sqlite3_close(db);
    return result;
}

#include "game/data/SqlConnection.h"

#include "engine/core/Log.h"
#include "game/data/SqlConnectionCache.h"
#include "game/data/SqlHelper.h"

#include <sqlite3.h>

namespace {

constexpr const char* kTag = "data";

} // namespace

void SqlConnection::prepareLibrary() {
    // Done once before the first connection. Memory statistics are off: every allocation would otherwise
    // take the library's global mutex, and nothing here reads them. A failure (the library was already
    // started elsewhere) keeps the defaults, which work the same, only slower.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    (void)configured;
}

int SqlRow::getInt(int column) const {
    return sqlite3_column_int(statement_, column);
}

double SqlRow::getDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqlRow::getText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

SqlConnection::SqlConnection(DBType type) {
    // The first call prepares the files with connections of its own; they close before this one counts.
    SqlHelper* helper = SqlHelper::getInstance();
    SqlConnectionCache::enter();
    open(helper->getDBPath(type), false);
    if (db_ == nullptr && type == DBType::Master) {
        // The catalogue is ours to restore; later operations open the fresh copy.
        helper->createDB(DBType::Master);
    }
}

SqlConnection::SqlConnection(const std::string& path, bool readOnly) {
    SqlConnectionCache::enter();
    open(path, readOnly);
}

SqlConnection::~SqlConnection() {
    if (db_ != nullptr) {
        SqlConnectionCache::release(db_);
    }
    // The connection itself stays with the thread until its outermost operation ends.
    SqlConnectionCache::leave();
}

void SqlConnection::open(const std::string& path, bool readOnly) {
    path_ = path;
    db_ = SqlConnectionCache::take(path, readOnly);
    if (db_ != nullptr) {
        return;
    }
    prepareLibrary();
    // A connection stays on the thread that opened it, so the library's per-connection mutex is not needed.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        ENGINE_LOG_WARN(kTag, "cannot open database \"%s\": %s", path.c_str(),
                        db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result));
        sqlite3_close(db);
        return;
    }
    // Another process writing the file holds its lock for moments; wait for it rather than fail.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    db_ = db;
    SqlConnectionCache::add(path, readOnly, db);
}

void SqlConnection::logFailure(const char* what, const std::string& sql) const {
    ENGINE_LOG_WARN(kTag, "%s failed on \"%s\" (%s): %s", what, path_.c_str(), sql.c_str(),
                    db_ != nullptr ? sqlite3_errmsg(db_) : "no connection");
}

sqlite3_stmt* SqlConnection::prepare(const std::string& sql) {
    if (db_ == nullptr) {
        return nullptr;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        logFailure("prepare", sql);
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

bool SqlConnection::forEachRow(const std::string& sql, const std::function<void(const SqlRow&)>& onRow) {
    sqlite3_stmt* statement = prepare(sql);
    if (statement == nullptr) {
        return false;
    }
    const SqlRow row(statement);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        onRow(row);
    }
    if (result != SQLITE_DONE) {
        logFailure("step", sql);
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE;
}

bool SqlConnection::firstRow(const std::string& sql, const std::function<void(const SqlRow&)>& onRow) {
    sqlite3_stmt* statement = prepare(sql);
    if (statement == nullptr) {
        return false;
    }
    const int result = sqlite3_step(statement);
    const bool found = result == SQLITE_ROW;
    if (found) {
        onRow(SqlRow(statement));
    } else if (result != SQLITE_DONE) {
        logFailure("step", sql);
    }
    sqlite3_finalize(statement);
    return found;
}

int SqlConnection::firstInt(const std::string& sql, int fallback) {
    int value = fallback;
    firstRow(sql, [&](const SqlRow& row) { value = row.getInt(0); });
    return value;
}

bool SqlConnection::execute(const std::string& sql) {
    if (db_ == nullptr) {
        logFailure("write", sql);
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ENGINE_LOG_WARN(kTag, "write failed on \"%s\" (%s): %s", path_.c_str(), sql.c_str(),
                        message != nullptr ? message : sqlite3_errmsg(db_));
        sqlite3_free(message);
        return false;
    }
    return true;
}

int SqlConnection::changes() const {
    return db_ != nullptr ? sqlite3_changes(db_) : 0;
}

#pragma once

#include "game/app/TZMathUtils.h"
#include "game/data/DBType.h"

#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

/// One row of a running query; columns are read by position. A NULL reads as 0, 0.0 or "".
class SqlRow {
public:
    explicit SqlRow(sqlite3_stmt* statement) : statement_(statement) {}

    int getInt(int column) const;
    double getDouble(int column) const;
    float getFloat(int column) const { return static_cast<float>(getDouble(column)); }
    /// A real column cut toward zero to an integer (levels and amounts stored as reals).
    /// NaN reads as 0 and values beyond the int range as its nearest bound.
    int getTruncated(int column) const { return TZMathUtils::truncateToInt(getDouble(column)); }
    /// An integer column held in a float field (the fraction of a stored real is lost).
    float getIntAsFloat(int column) const { return static_cast<float>(getInt(column)); }
    std::string getText(int column) const;

private:
    sqlite3_stmt* statement_;
};

/// The one access pattern of every table class: a connection for one operation.
///
/// The constructor opens the file read-write without ever creating it, so a missing save is never
/// replaced by an empty database; when the catalogue cannot be opened it is copied again from its seed
/// for the operations that follow. Every failure (open, prepare, step, execute) writes one log line with
/// the statement and SQLite's message and leaves the caller's defaults in place; nothing throws. Main
/// thread only (any one thread per connection); not copyable.
///
/// Nested operations share (SqlConnectionCache): while an operation's connection is alive on this
/// thread, an operation it calls that wants the same file (same path and mode) runs on that open
/// connection instead of opening the file again, and a connection an inner operation opened for another
/// file is kept until the outermost connection of the thread goes, so the next inner read of that file
/// reuses it. When the outermost connection (or SqlConnectionScope) ends, every connection of the thread
/// is closed. There are no transactions: each statement still commits by itself and sees the file as it
/// is at that moment. Statements never outlive the call that prepared them.
///
/// A file another process holds locked is waited for up to kBusyTimeoutMs before a statement fails.
class SqlConnection {
public:
    /// How long, in milliseconds, every connection waits for a lock another process holds.
    static constexpr int kBusyTimeoutMs = 3000;

    /// The process-wide library set-up every connection relies on; code that opens a database without a
    /// SqlConnection calls it first. Idempotent, main thread.
    static void prepareLibrary();

    /// Opens the file of `type` as SqlHelper names it.
    explicit SqlConnection(DBType type);
    /// Opens the file at `path` (no recovery of the catalogue).
    explicit SqlConnection(const std::string& path, bool readOnly = false);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool isOpen() const { return db_ != nullptr; }

    /// Steps every row of `sql` through `onRow`, in the statement's order. False when the statement did
    /// not prepare or a step failed (rows seen before the failure were handed over).
    bool forEachRow(const std::string& sql, const std::function<void(const SqlRow&)>& onRow);
    /// Steps once: hands the first row to `onRow` and returns true when there was one.
    bool firstRow(const std::string& sql, const std::function<void(const SqlRow&)>& onRow);
    /// Column 0 of the first row as an integer, or `fallback` when there is no row or the query fails.
    int firstInt(const std::string& sql, int fallback = 0);
    /// Runs a write; true when it succeeded.
    bool execute(const std::string& sql);
    /// Rows changed by the last successful write on this connection (a shared connection counts the
    /// writes of the operations that share it, so read it right after the write).
    int changes() const;

private:
    /// Takes the thread's open connection to `path` in this mode, or opens one.
    void open(const std::string& path, bool readOnly);
    sqlite3_stmt* prepare(const std::string& sql);
    void logFailure(const char* what, const std::string& sql) const;

    sqlite3* db_ = nullptr;
    std::string path_;
};

#pragma once

#include <string>

struct sqlite3;

/// The open connections of the running operations of the calling thread (see SqlConnection).
///
/// An operation enters on start and leaves on end. While anything is entered, a connection whose
/// operation ended stays open so that the next operation of the thread on the same file (same path and
/// mode) takes it instead of opening the file again; when the last one leaves, every connection of the
/// thread is closed. Each thread has its own set; nothing is shared between threads.
class SqlConnectionCache {
public:
    static void enter();
    /// Closes every connection of the thread when this was the last one entered.
    static void leave();
    /// The thread's connection to `path` in this mode, marked in use, or null.
    static sqlite3* take(const std::string& path, bool readOnly);
    /// Records a connection just opened, marked in use.
    static void add(const std::string& path, bool readOnly, sqlite3* db);
    /// The operation using `db` is done with it; it stays open while something is entered.
    static void release(sqlite3* db);
    /// Closes the idle connections to `path`, before the file there is replaced: a kept connection would
    /// go on reading the replaced file.
    static void closeIdle(const std::string& path);
};

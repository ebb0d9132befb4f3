#pragma once

#include <string>

/// What a database file found at launch is, decided without changing it beyond what SQLite itself
/// recovers.
///
/// The file is opened read-write without ever being created and with the busy timeout of every
/// connection, so that a rollback journal left by a process killed in the middle of a write is rolled
/// back, as SQLite intends, before anything is decided. Only a file proven broken is `Broken`: zero
/// bytes, not a database (or malformed) by SQLite's own word, or a database without `recordTable` or
/// without a row in it. A file that stays locked, cannot be opened or cannot be read is `Unavailable`:
/// its data may be intact, so it must be left as it is. Writes no log line (the caller reports the
/// reason). Main thread only.
class SqlFileCheck {
public:
    enum class State { Missing, Usable, Broken, Unavailable };

    struct Result {
        State state = State::Missing;
        /// What was found, worded to follow the file's name ("is empty", "is locked by ...").
        std::string reason;
    };

    static Result check(const std::string& path, const std::string& recordTable);
};

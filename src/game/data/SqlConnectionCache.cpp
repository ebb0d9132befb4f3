/*
 * Keeps, for each thread, a count of running operations and a list of open SQLite handles. A
 * handle recorded by add is found again by take, release lowers only its user count, and the close
 * comes from closeIdle or from the leave that brings the entry count to zero.
 */
#include "game/data/SqlConnectionCache.h"

#include <sqlite3.h>
#include <vector>

namespace {

struct OpenFile {
    std::string path;
    bool readOnly = false;
    sqlite3* db = nullptr;
    int users = 0; ///< live SqlConnection objects running on it
};

struct ThreadConnections {
    int entered = 0;
    std::vector<OpenFile> files;
};

thread_local ThreadConnections t_connections;

} // namespace

void SqlConnectionCache::enter() {
    ++t_connections.entered;
}

void SqlConnectionCache::leave() {
    // With two operations nested, the inner leave goes from 2 to 1 and closes nothing.
    if (--t_connections.entered > 0) {
        return;
    }
    for (OpenFile& file : t_connections.files) {
        sqlite3_close(file.db);
    }
    t_connections.files.clear();
}

sqlite3* SqlConnectionCache::take(const std::string& path, bool readOnly) {
    for (OpenFile& file : t_connections.files) {
        if (file.readOnly == readOnly && file.path == path) {
            ++file.users;
            return file.db;
        }
    }
    return nullptr;
}

void SqlConnectionCache::add(const std::string& path, bool readOnly, sqlite3* db) {
    t_connections.files.push_back(OpenFile{path, readOnly, db, 1});
}

void SqlConnectionCache::release(sqlite3* db) {
    for (OpenFile& file : t_connections.files) {
        if (file.db == db) {
            --file.users;
            return;
        }
    }
}

void SqlConnectionCache::closeIdle(const std::string& path) {
    std::vector<OpenFile>& files = t_connections.files;
    for (auto it = files.begin(); it != files.end();) {
        // The mode is not compared, so idle read-only and read-write handles both go; one with
        // users stays, since its holder still has the pointer.
        if (it->path == path && it->users == 0) {
            sqlite3_close(it->db);
            it = files.erase(it);
        } else {
            ++it;
        }
    }
}

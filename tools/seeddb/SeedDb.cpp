// seeddb OUTPUT INPUT.sql [INPUT.sql ...]
//
// Runs the SQL files in order on a new database and moves the result over OUTPUT. The database is
// built beside OUTPUT under a temporary name, so a failed build never leaves a half file in the asset
// pack. Any SQL error stops the build with the file name and SQLite's message.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool runFile(sqlite3* db, const std::string& path) {
    std::string sql;
    if (!readText(path, sql)) {
        std::cerr << "seeddb: cannot read " << path << "\n";
        return false;
    }
    if (sql.rfind("\xEF\xBB\xBF", 0) == 0) {
        std::cerr << "seeddb: " << path << " starts with a byte order mark\n";
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::cerr << "seeddb: " << path << ": " << (message ? message : "unknown error") << "\n";
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool build(const std::string& temporary, const std::vector<std::string>& inputs) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::cerr << "seeddb: cannot create " << temporary << ": " << sqlite3_errmsg(db) << "\n";
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    for (const std::string& input : inputs) {
        if (!runFile(db, input)) {
            ok = false;
            break;
        }
    }
    // A compact file with no journal left beside it.
    if (ok && sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << "seeddb: vacuum failed: " << sqlite3_errmsg(db) << "\n";
        ok = false;
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: seeddb OUTPUT INPUT.sql [INPUT.sql ...]\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::vector<std::string> inputs(argv + 2, argv + argc);

    std::error_code error;
    if (output.has_parent_path()) {
        std::filesystem::create_directories(output.parent_path(), error);
    }
    const std::string temporary = output.string() + ".building";
    std::filesystem::remove(temporary, error);

    if (!build(temporary, inputs)) {
        std::filesystem::remove(temporary, error);
        return 1;
    }
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::cerr << "seeddb: cannot move the database to " << output << ": " << error.message() << "\n";
        std::filesystem::remove(temporary, error);
        return 1;
    }
    return 0;
}

/*
 * Opens the two seed databases read-only and hands out query results as rows of strings. The
 * master and user calls, ids and texts all go through query, which reads one of the two handles
 * that open stores and the destructor closes. SQL and file failures don't throw: they add a
 * message to errors_ and yield no rows. A query made before open also yields no rows, but adds no
 * message.
 */
#include "SeedData.h"

#include <cstdlib>
#include <sqlite3.h>

namespace contentcheck {

namespace {

sqlite3* openReadOnly(const std::filesystem::path& path, std::vector<std::string>& errors) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        errors.push_back("cannot open " + path.string());
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

// Going through a double makes "3.0" give 3 and "-2.7" give -2. Text that doesn't start with a
// number, the empty text included, gives 0. The value must fit an int.
int seedInt(const std::string& text) {
    return static_cast<int>(std::strtod(text.c_str(), nullptr));
}

SeedData::~SeedData() {
    sqlite3_close(static_cast<sqlite3*>(master_));
    sqlite3_close(static_cast<sqlite3*>(user_));
}

bool SeedData::open(const std::filesystem::path& masterPath, const std::filesystem::path& userPath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(masterPath, ec)) {
        errors_.push_back("missing " + masterPath.string());
    } else {
        master_ = openReadOnly(masterPath, errors_);
    }
    // Tried even when the master failed, so one run can report both files.
    if (!std::filesystem::is_regular_file(userPath, ec)) {
        errors_.push_back("missing " + userPath.string());
    } else {
        user_ = openReadOnly(userPath, errors_);
    }
    return master_ != nullptr && user_ != nullptr;
}

std::vector<SeedData::Row> SeedData::query(void* handle, const std::string& sql) const {
    std::vector<Row> rows;
    auto* db = static_cast<sqlite3*>(handle);
    if (db == nullptr) {
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        errors_.push_back(std::string("query failed (") + sqlite3_errmsg(db) + "): " + sql);
        sqlite3_finalize(stmt);
        return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // NULL becomes an empty string, so callers can't tell the two apart. The text is
            // copied because SQLite's pointer lasts only until the next step or finalize.
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

std::vector<SeedData::Row> SeedData::master(const std::string& sql) const {
    return query(master_, sql);
}

std::vector<SeedData::Row> SeedData::user(const std::string& sql) const {
    return query(user_, sql);
}

std::set<int> SeedData::ids(const std::string& table) const {
    std::set<int> out;
    for (const Row& r : master("select id from " + table)) { // table names are this program's own
        out.insert(seedInt(r[0]));
    }
    return out;
}

std::vector<std::string> SeedData::texts() const {
    std::vector<std::string> out;
    std::vector<Row> tables = master("select name from sqlite_master where type = 'table'");
    // Names holding quotes are skipped, since they are spliced into the SQL below and would end
    // its quoting early.
    auto plainName = [](const std::string& n) { return n.find_first_of("'\"") == std::string::npos; };
    for (const Row& t : tables) {
        if (!plainName(t[0])) {
            continue;
        }
        // Column names come from the database's own schema, quoted as identifiers.
        std::vector<Row> columns = master("select name, type from pragma_table_info('" + t[0] + "')");
        for (const Row& c : columns) {
            // The declared type must be exactly "TEXT"; a column such as "file_name" is left out
            // by its name.
            if (c[1] != "TEXT" || c[0].find("file") != std::string::npos || !plainName(c[0])) {
                continue;
            }
            std::string quoted = "\"" + c[0] + "\"";
            for (const Row& r : master("select " + quoted + " from \"" + t[0] + "\"")) {
                if (!r[0].empty()) {
                    out.push_back(r[0]);
                }
            }
        }
    }
    return out;
}

} // namespace contentcheck

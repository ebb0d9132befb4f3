#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

/// Read-only view of the two seed databases of the pack ("DB/fennaru_master.sqlite" and
/// "DB/fennaru_userdata.sqlite"). Queries are fixed texts of this program; no outside text is put
/// into them. A missing table or column yields no rows and is recorded in errors().
class SeedData {
public:
    using Row = std::vector<std::string>;

    bool open(const std::filesystem::path& masterPath, const std::filesystem::path& userPath);

    /// Rows of a fixed query on the master (or the user) seed; every column as text.
    std::vector<Row> master(const std::string& sql) const;
    std::vector<Row> user(const std::string& sql) const;
    /// The "id" column of a master table.
    std::set<int> ids(const std::string& table) const;
    /// All text columns of the master tables (for font coverage), except file names.
    std::vector<std::string> texts() const;

    const std::vector<std::string>& errors() const { return errors_; }

    SeedData() = default;
    SeedData(const SeedData&) = delete;
    SeedData& operator=(const SeedData&) = delete;
    ~SeedData();

private:
    std::vector<Row> query(void* db, const std::string& sql) const;

    void* master_ = nullptr; // sqlite3*
    void* user_ = nullptr;
    mutable std::vector<std::string> errors_;
};

/// Whole-number value of a seed column (REAL columns hold whole numbers too), truncated.
int seedInt(const std::string& text);

} // namespace contentcheck

#pragma once

#include "game/data/DBType.h"

#include <string>

/// Prepares the two database files in the writable folder and tells every table class where they lie.
///
/// The first getInstance() copies the catalogue seed over the writable master file and copies the save
/// seed only when no usable save exists (a save that is empty, foreign or has no player record is kept
/// aside under a ".broken-<time>" name first). Seeds are found through the asset search paths and
/// copied through a temporary file and a rename, so a crash never leaves a half file; a missing seed
/// leaves the existing file untouched. Main thread only; the instance lives for the whole process.
class SqlHelper {
public:
    static SqlHelper* getInstance();
    /// Forget the instance and its paths; the next getInstance() prepares the files again (tests).
    static void destroyInstance();

    void setupInternal(const std::string& name, DBType type, bool check);
    void setupExternal(const std::string& name, DBType type, bool check);
    void setupDatabase(const std::string& path, DBType type, bool check);
    /// Replace the writable copy of `type` by its seed without any test; other values do nothing.
    void createDB(DBType type);
    /// Hook for bringing an older save up to date, called with the version found; changes nothing yet.
    void updateUserData(const std::string& path, int version);
    /// The full path of the file of `type` ("" for another value or before preparation).
    std::string getDBPath(DBType type) const;

    static constexpr const char* kMasterFileName = "fennaru_master.sqlite";
    static constexpr const char* kUserFileName = "fennaru_userdata.sqlite";
    static constexpr int kUserVersion = 3;

private:
    SqlHelper() = default;

    static const char* fileNameOf(DBType type);
    bool copySeed(const std::string& path, DBType type);
    static bool isUsableUserFile(const std::string& path);
    static bool keepAside(const std::string& path);
    static int readVersion(const std::string& path);

    std::string masterPath;
    std::string userPath;
};

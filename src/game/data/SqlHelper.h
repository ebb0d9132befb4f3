#pragma once

#include "game/data/DBType.h"

#include <string>

/// Prepares the two database files in the writable folder and tells every table class where they lie.
///
/// The first getInstance() copies the catalogue seed over the writable master file and copies the save
/// seed only when no save exists or the save is proven broken (empty, not a database, no player table
/// or no player record: it is kept aside under a ".broken-<time>" name first, with one log line). A
/// save that is locked, unreadable or cannot be opened right now is left exactly as it is. Seeds are
/// found through the asset search paths and copied through a temporary file and a rename, so a crash
/// never leaves a half file; a missing seed leaves the existing file untouched.
///
/// When the files cannot be made usable (the save is unavailable, or the folder cannot take the seed
/// copies), the preparation logs one error line naming the file or folder and the reason and
/// isReady() is false: the game must not run, since nothing the player does could be kept. Main
/// thread only; the instance lives for the whole process.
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
    /// False when the launch's preparation left a file the game cannot run on; getFailure() says why.
    bool isReady() const { return failure.empty(); }
    const std::string& getFailure() const { return failure; }

    static constexpr const char* kMasterFileName = "fennaru_master.sqlite";
    static constexpr const char* kUserFileName = "fennaru_userdata.sqlite";
    static constexpr int kUserVersion = 3;

private:
    SqlHelper() = default;

    static const char* fileNameOf(DBType type);
    /// Copies the seed of `type` to `path`; false with the reason in `error`.
    static bool copySeed(const std::string& path, DBType type, std::string& error);
    void prepareCatalogue(const std::string& path);
    void prepareSave(const std::string& path);
    void replaceBrokenSave(const std::string& path, const std::string& reason);
    void bringSaveUpToDate(const std::string& path);
    /// Moves the file and its journals aside; the new name, or "" with the reason in `error`.
    static std::string keepAside(const std::string& path, std::string& error);
    static int readVersion(const std::string& path);
    /// Records why the game cannot run on its files and logs it as one line.
    void stopWith(const std::string& line);

    std::string masterPath;
    std::string userPath;
    std::string failure;
};

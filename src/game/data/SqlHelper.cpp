#include "game/data/SqlHelper.h"

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlConnectionCache.h"
#include "game/data/SqlFileCheck.h"

#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr const char* kTag = "data";
// Files SQLite may keep beside a database; they belong to the file they were made for.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};
// The table a save and a catalogue cannot be without; a file lacking it (or its rows) is broken.
constexpr const char* kPlayerTable = "user_data";
constexpr const char* kCatalogueTable = "arts";

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

SqlHelper* g_instance = nullptr;

} // namespace

SqlHelper* SqlHelper::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new SqlHelper();
        g_instance->setupInternal(kMasterFileName, DBType::Master, true);
        g_instance->setupExternal(kUserFileName, DBType::User, true);
    }
    return g_instance;
}

void SqlHelper::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void SqlHelper::setupInternal(const std::string& name, DBType type, bool check) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    setupDatabase(path, type, check);
    masterPath = path;
}

void SqlHelper::setupExternal(const std::string& name, DBType type, bool check) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    setupDatabase(path, type, check);
    userPath = path;
}

void SqlHelper::setupDatabase(const std::string& path, DBType type, bool check) {
    if (check && !isReady()) {
        return; // the launch already stops for the first file; the second is left alone
    }
    if (!check) {
        std::string error;
        if (!copySeed(path, type, error)) {
            ENGINE_LOG_ERROR(kTag, "\"%s\" left as it is: %s", path.c_str(), error.c_str());
        }
        return;
    }
    if (type == DBType::Master) {
        prepareCatalogue(path);
    } else {
        prepareSave(path);
    }
}

void SqlHelper::prepareCatalogue(const std::string& path) {
    // The catalogue is renewed from its seed at every launch, whatever the copy held.
    std::string error;
    if (copySeed(path, DBType::Master, error)) {
        return;
    }
    // The copy failed (a read-only or full folder): the catalogue an earlier launch left serves.
    const SqlFileCheck::Result existing = SqlFileCheck::check(path, kCatalogueTable);
    if (existing.state == SqlFileCheck::State::Usable) {
        ENGINE_LOG_WARN(kTag, "catalogue \"%s\" not renewed (%s); using the one already there", path.c_str(),
                        error.c_str());
        return;
    }
    if (existing.state == SqlFileCheck::State::Missing) {
        stopWith(engine::formatString("cannot prepare the catalogue in the data folder \"%s\": %s",
                                      folderOf(path).c_str(), error.c_str()));
        return;
    }
    stopWith(engine::formatString("catalogue \"%s\" %s and cannot be renewed: %s", path.c_str(),
                                  existing.reason.c_str(), error.c_str()));
}

void SqlHelper::prepareSave(const std::string& path) {
    const SqlFileCheck::Result save = SqlFileCheck::check(path, kPlayerTable);
    switch (save.state) {
    case SqlFileCheck::State::Missing: {
        std::string error;
        if (!copySeed(path, DBType::User, error)) {
            stopWith(engine::formatString("cannot create the save in the data folder \"%s\": %s",
                                          folderOf(path).c_str(), error.c_str()));
        }
        return;
    }
    case SqlFileCheck::State::Broken:
        replaceBrokenSave(path, save.reason);
        return;
    case SqlFileCheck::State::Unavailable:
        // The progress may all be there: a new game over it would be saved over the player's own.
        stopWith(
            engine::formatString("save \"%s\" %s and is left as it is", path.c_str(), save.reason.c_str()));
        return;
    case SqlFileCheck::State::Usable:
        bringSaveUpToDate(path);
        return;
    }
}

void SqlHelper::replaceBrokenSave(const std::string& path, const std::string& reason) {
    // A file that cannot hold a player record is no save: keep it for inspection and start from the
    // seed, rather than run on a file every write would fail against.
    std::string error;
    const std::string aside = keepAside(path, error);
    if (aside.empty()) {
        stopWith(engine::formatString("save \"%s\" %s and cannot be moved aside: %s", path.c_str(),
                                      reason.c_str(), error.c_str()));
        return;
    }
    if (!copySeed(path, DBType::User, error)) {
        stopWith(engine::formatString("save \"%s\" %s; kept it as \"%s\" but cannot create a new one: %s",
                                      path.c_str(), reason.c_str(), aside.c_str(), error.c_str()));
        return;
    }
    ENGINE_LOG_WARN(kTag, "save \"%s\" %s; kept it as \"%s\" and started a new one", path.c_str(),
                    reason.c_str(), aside.c_str());
}

void SqlHelper::bringSaveUpToDate(const std::string& path) {
    const int version = readVersion(path);
    if (version < kUserVersion) {
        updateUserData(path, version);
        SqlConnection connection(path);
        connection.execute(engine::formatString("update db_version set version = %d", kUserVersion));
    }
}

void SqlHelper::stopWith(const std::string& line) {
    failure = line;
    ENGINE_LOG_ERROR(kTag, "%s; the game cannot start", line.c_str());
}

void SqlHelper::createDB(DBType type) {
    switch (type) {
    case DBType::Master:
        setupInternal(kMasterFileName, DBType::Master, false);
        break;
    case DBType::User:
        setupExternal(kUserFileName, DBType::User, false);
        break;
    default:
        break;
    }
}

void SqlHelper::updateUserData(const std::string& /*path*/, int /*version*/) {}

std::string SqlHelper::getDBPath(DBType type) const {
    switch (type) {
    case DBType::Master:
        return masterPath;
    case DBType::User:
        return userPath;
    default:
        return std::string();
    }
}

const char* SqlHelper::fileNameOf(DBType type) {
    return type == DBType::Master ? kMasterFileName : kUserFileName;
}

bool SqlHelper::copySeed(const std::string& path, DBType type, std::string& error) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const char* name = fileNameOf(type);
    const std::string seedPath = files->fullPathForFilename(name);
    if (seedPath.empty()) {
        error = engine::formatString("seed database \"%s\" not found in the asset folders", name);
        return false;
    }
    std::error_code ignored;
    if (std::filesystem::equivalent(seedPath, path, ignored)) {
        return true;
    }
    const std::optional<std::vector<uint8_t>> bytes = files->readFile(seedPath);
    if (!bytes || bytes->empty()) {
        error = engine::formatString("seed database \"%s\" is unreadable or empty", seedPath.c_str());
        return false;
    }
    // A connection a scope keeps would go on reading the file this copy replaces.
    SqlConnectionCache::closeIdle(path);
    if (!engine::FileUtils::writeFileAtomically(path, bytes->data(), bytes->size(), &error)) {
        return false;
    }
    // A journal left by a crash belongs to the file just replaced; replayed on the copy it would corrupt it.
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::remove(path + suffix, ignored);
    }
    return true;
}

std::string SqlHelper::keepAside(const std::string& path, std::string& error) {
    const long long stamp = static_cast<long long>(engine::Clock::getInstance()->unixSeconds());
    std::string aside = engine::formatString("%s.broken-%lld", path.c_str(), stamp);
    std::error_code failed;
    SqlConnectionCache::closeIdle(path);
    for (int attempt = 1; std::filesystem::exists(aside, failed); ++attempt) {
        aside = engine::formatString("%s.broken-%lld-%d", path.c_str(), stamp, attempt);
    }
    std::filesystem::rename(path, aside, failed);
    if (failed) {
        error = failed.message();
        return "";
    }
    for (const char* suffix : kCompanionSuffixes) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored)) {
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
        }
    }
    return aside;
}

int SqlHelper::readVersion(const std::string& path) {
    SqlConnection connection(path, true);
    int version = 0;
    connection.forEachRow("select version from db_version",
                          [&](const SqlRow& row) { version = row.getInt(0); });
    return version;
}

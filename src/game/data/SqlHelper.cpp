#include "game/data/SqlHelper.h"

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlConnectionCache.h"

#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr const char* kTag = "data";
// Files SQLite may keep beside a database; they belong to the file they were made for.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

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
    std::error_code error;
    if (!check || type == DBType::Master || !std::filesystem::exists(path, error)) {
        copySeed(path, type);
        return;
    }

    // The save is present. One that cannot hold a player record is no save: keep it for inspection and
    // start from the seed, rather than run on a file every write would fail against.
    if (!isUsableUserFile(path)) {
        ENGINE_LOG_WARN(kTag,
                        "save \"%s\" is empty, not a database or has no player record; starting a new one",
                        path.c_str());
        if (keepAside(path)) {
            copySeed(path, type);
        }
        return;
    }

    const int version = readVersion(path);
    if (version < kUserVersion) {
        updateUserData(path, version);
        SqlConnection connection(path);
        connection.execute(engine::formatString("update db_version set version = %d", kUserVersion));
    }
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

bool SqlHelper::copySeed(const std::string& path, DBType type) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const char* name = fileNameOf(type);
    const std::string seedPath = files->fullPathForFilename(name);
    if (seedPath.empty()) {
        ENGINE_LOG_ERROR(kTag, "seed database \"%s\" not found in the asset folders; \"%s\" left as it is",
                         name, path.c_str());
        return false;
    }
    std::error_code error;
    if (std::filesystem::equivalent(seedPath, path, error)) {
        return true;
    }
    const std::optional<std::vector<uint8_t>> bytes = files->readFile(seedPath);
    if (!bytes || bytes->empty()) {
        ENGINE_LOG_ERROR(kTag, "seed database \"%s\" is unreadable or empty; \"%s\" left as it is",
                         seedPath.c_str(), path.c_str());
        return false;
    }
    // A connection a scope keeps would go on reading the file this copy replaces.
    SqlConnectionCache::closeIdle(path);
    if (!engine::FileUtils::writeFileAtomically(path, bytes->data(), bytes->size())) {
        return false;
    }
    // A journal left by a crash belongs to the file just replaced; replayed on the copy it would corrupt it.
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::remove(path + suffix, error);
    }
    return true;
}

bool SqlHelper::isUsableUserFile(const std::string& path) {
    SqlConnection connection(path, true);
    const int tables = connection.firstInt(
        "select count(*) from sqlite_master where type = 'table' and name = 'user_data'", 0);
    return tables > 0;
}

bool SqlHelper::keepAside(const std::string& path) {
    const long long stamp = static_cast<long long>(engine::Clock::getInstance()->unixSeconds());
    std::string aside = engine::formatString("%s.broken-%lld", path.c_str(), stamp);
    std::error_code error;
    SqlConnectionCache::closeIdle(path);
    for (int attempt = 1; std::filesystem::exists(aside, error); ++attempt) {
        aside = engine::formatString("%s.broken-%lld-%d", path.c_str(), stamp, attempt);
    }
    std::filesystem::rename(path, aside, error);
    if (error) {
        ENGINE_LOG_ERROR(kTag, "cannot move \"%s\" aside: %s; the file stays and is not replaced",
                         path.c_str(), error.message().c_str());
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        std::error_code ignored;
        if (std::filesystem::exists(path + suffix, ignored)) {
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
        }
    }
    ENGINE_LOG_WARN(kTag, "kept the unusable save as \"%s\"", aside.c_str());
    return true;
}

int SqlHelper::readVersion(const std::string& path) {
    SqlConnection connection(path, true);
    int version = 0;
    connection.forEachRow("select version from db_version",
                          [&](const SqlRow& row) { version = row.getInt(0); });
    return version;
}

/*
 * Pins down the names and formats that tie the engine to this game: the data folder, the usage
 * line, the default frame and the settings file. A change in any of them would strand existing
 * saves or scripts. Environment variables and singletons are shared by the process, so each test
 * puts back or destroys what it touched.
 */
#include "game/app/GameIdentity.h"

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/runner/RunnerOptions.h"
#include "engine/testing/TestDriver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using engine::FileUtils;
using engine::KeyValueStore;

/// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        // A null value removes the variable. The old text was copied before this, since setenv()
        // may invalidate what getenv() returned.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(GameIdentity, TheEngineUsesTheGamesNamesFolderAndFrame) {
    FileUtils::destroyInstance();
    {
        ScopedVariable explicitDir("FENNARU_DATA_DIR", nullptr);
        ScopedVariable xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(FileUtils::defaultWritablePath(), "/xdg/data/fennaru-dungeon/");
        // FENNARU_DATA_DIR wins over XDG_DATA_HOME and is used as it is, with no game folder
        // added. Scopes end in reverse order, so this one restores "unset" before `explicitDir`
        // restores the real value.
        ScopedVariable chosen("FENNARU_DATA_DIR", "/chosen/dir");
        EXPECT_EQ(FileUtils::defaultWritablePath(), "/chosen/dir/");
    }
    // rfind() from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(engine::RunnerOptions::usage().rfind("usage: fennaru-dungeon [--headless]", 0), 0u);
    engine::RunnerOptions options;
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 1136);
    engine::TestDriver driver;
    EXPECT_EQ(driver.platform().frameSize().height, 1136.0f);
}

TEST(GameIdentity, ASettingsFileWrittenBeforeStillLoads) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("game-identity-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is closed and complete when the statement ends.
    std::ofstream(folder / KeyValueStore::kFileName)
        << "# fennaru settings 1\nf\tUSER_DEFAULT_IS_MUSIC\t0.5\n";
    FileUtils::destroyInstance();
    KeyValueStore::destroyInstance();
    FileUtils::getInstance()->setWritablePath(folder.string());
    // The default of 1 differs from the stored 0.5, so a line that failed to parse would be
    // noticed.
    EXPECT_EQ(KeyValueStore::getInstance()->getFloatForKey("USER_DEFAULT_IS_MUSIC", 1.0f), 0.5f);
    KeyValueStore::destroyInstance();
    FileUtils::destroyInstance();
    std::filesystem::remove_all(folder);
}

} // namespace

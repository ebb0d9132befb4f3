/*
 * Points the process-wide file and settings singletons at a scratch folder, launches the game on
 * them, and on destruction shuts the game down and deletes the folder.
 */
#include "PlaythroughGame.h"

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "game/app/GameIdentity.h"
#include "game/data/SqlHelper.h"

#include <system_error>
#include <unistd.h>

std::filesystem::path PlaythroughGame::useScratchSave(const std::filesystem::path& assetRoot,
                                                      const std::string& purpose) {
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() /
        ("fennaru-" + purpose + "-" + std::to_string(static_cast<long>(::getpid())));
    // Clears what an earlier process with the same id may have left; a folder that does not exist
    // is no error.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::filesystem::create_directories(scratch, ignored);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(assetRoot.string());
    files->setWritablePath(scratch.string());
    engine::KeyValueStore::getInstance()->setFilePath((scratch / engine::KeyValueStore::kFileName).string());
    return scratch;
}

void PlaythroughGame::closeSave() {
    SqlHelper::destroyInstance();
    engine::KeyValueStore::destroyInstance();
}

PlaythroughGame::PlaythroughGame(const std::filesystem::path& assetRoot, const std::string& purpose)
    : scratch_(useScratchSave(assetRoot, purpose)) {
    // scratch_ is initialised before this body, so the paths already point at the scratch save
    // when the driver and the game are created.
    driver_ = std::make_unique<engine::TestDriver>(GameIdentity::identity());
    app_ = std::make_unique<GameApplication>();
    app_->setLanguageCode("ja");
    launched_ = app_->launch();
}

PlaythroughGame::~PlaythroughGame() {
    // Members would otherwise be destroyed after this body, with the folder already removed, so
    // the game and then the driver are ended first.
    app_.reset();
    driver_.reset();
    closeSave();
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

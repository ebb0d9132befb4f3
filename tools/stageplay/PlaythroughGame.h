#pragma once

#include "engine/testing/TestDriver.h"
#include "game/app/GameApplication.h"

#include <filesystem>
#include <memory>
#include <string>

/// The game launched for playing stages outside the test programs (the content checker, the
/// benchmarks): the game's identity, a test driver (null renderer, no wall clock), the asset pack
/// at `assetRoot` and a fresh save in a scratch folder of the system's temporary folder, removed
/// again with this object. Only one may exist at a time (the driver's rule). Main thread only.
class PlaythroughGame {
public:
    /// `purpose` names the scratch folder, so that two programs running at once keep apart.
    PlaythroughGame(const std::filesystem::path& assetRoot, const std::string& purpose);
    ~PlaythroughGame();
    PlaythroughGame(const PlaythroughGame&) = delete;
    PlaythroughGame& operator=(const PlaythroughGame&) = delete;

    /// Points the game's files at the pack and at a fresh scratch save named after `purpose` and this
    /// process; returns the scratch folder, which the caller removes (after closeSave) when done.
    static std::filesystem::path useScratchSave(const std::filesystem::path& assetRoot,
                                                const std::string& purpose);
    /// Closes the save and the settings, so that their folder may go.
    static void closeSave();

    /// False when the game did not launch on this pack (the log says why).
    bool isLaunched() const { return launched_; }
    engine::TestDriver& driver() { return *driver_; }

private:
    std::filesystem::path scratch_;
    std::unique_ptr<engine::TestDriver> driver_;
    std::unique_ptr<GameApplication> app_;
    bool launched_ = false;
};

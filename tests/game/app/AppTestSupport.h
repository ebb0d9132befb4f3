#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/core/DumpSections.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/ScratchFolder.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/data/SqlHelper.h"
#include "game/host/HostServices.h"
#include "game/scenes/shop/InAppPurchaseManager.h"

#include <memory>
#include <string>
#include <vector>

/// Clean process-wide services for one test: the built asset pack, a fresh writable folder (so a
/// fresh save), a settings store there, a recording host with `settings`.
class AppServices {
public:
    explicit AppServices(DeploymentSettings settings = testSettings()) {
        resetSingletons();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(FENNARU_TEST_ASSET_DIR);
        files->setWritablePath(scratch.path());
        engine::KeyValueStore::getInstance()->setFilePath(scratch / engine::KeyValueStore::kFileName);
        HostServices::setInstance(std::make_unique<HostServices>(settings, nullptr));
    }
    ~AppServices() { resetSingletons(); }

    /// Deployment values a test can recognise: "ach-N" and "board-N" identifiers.
    static DeploymentSettings testSettings() {
        DeploymentSettings settings;
        for (size_t i = 0; i < settings.achievementIds.size(); ++i) {
            settings.achievementIds[i] = "ach-" + std::to_string(i);
        }
        settings.leaderboardIds[0] = "board-0";
        settings.leaderboardIds[1] = "board-1";
        return settings;
    }

    static engine::HostJournal& journal() { return HostServices::getInstance()->journal(); }

    /// The arguments of every call to `method`, in order.
    static std::vector<std::vector<std::string>> argsOf(const std::string& method) {
        std::vector<std::vector<std::string>> all;
        for (const engine::HostCall& call : journal().callsTo(method)) {
            all.push_back(call.args);
        }
        return all;
    }

    ScratchFolder scratch;

private:
    static void resetSingletons() {
        InAppPurchaseManager::destroyInstance();
        SqlHelper::destroyInstance();
        engine::KeyValueStore::destroyInstance();
        engine::AudioEngine::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        HostServices::destroyInstance();
        engine::DumpSections::clear();
        engine::FileUtils::destroyInstance();
    }
};

#include "game/app/StartScenes.h"

#include "engine/core/Scene.h"
#include "game/app/GameApplication.h"
#include "game/data/StageClearController.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/shop/GachaScene.h"
#include "game/scenes/side/EndingScene.h"
#include "game/scenes/side/EndingStoryScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/scenes/side/MusicListScene.h"
#include "game/scenes/side/OpeningScene.h"
#include "game/stage/StageScene.h"

#include <functional>
#include <utility>

namespace {

using SceneFactory = std::function<engine::Scene*(int argument)>;

/// One start screen. `argument` names the number some screens take after a ":" ("W" for
/// "epilogue:W"); empty when the name stands alone.
struct StartSceneEntry {
    std::string name;
    std::string argument;
    SceneFactory factory;
};

/// The current stage set to world `world`'s last stage, as the story scenes follow it.
void makeLastStageCurrent(int world) {
    if (GameApplication* app = GameApplication::getInstance()) {
        ChallengeStageInfo stage = app->getCurrentChallengeStageInfo();
        stage.worldId = world;
        stage.dungeonId = StageClearController::kLastRouteDungeon;
        stage.stageId = StageClearController::kStagesPerDungeon;
        app->setCurrentChallengeStageInfo(stage);
    }
}

constexpr float kStartRateBefore = 0.25f;
constexpr float kStartRateAfter = 0.75f;
constexpr int kManualZ = 900;

const std::vector<StartSceneEntry>& table() {
    static const std::vector<StartSceneEntry> entries = {
        {"opening", "", [](int) { return OpeningScene::createScene(); }},
        {"title", "", [](int) { return TitleScene::createScene(false); }},
        {"stage", "", [](int) { return StageScene::createScene(); }},
        {"epilogue", "W",
         [](int world) {
             makeLastStageCurrent(world);
             return EndingStoryScene::createScene(kStartRateBefore, kStartRateAfter, {}, {}, {}, {}, {});
         }},
        {"credits", "W",
         [](int world) {
             makeLastStageCurrent(world);
             return EndingScene::createScene(kStartRateBefore, kStartRateAfter, {}, {}, {}, {}, {});
         }},
        {"music-room", "", [](int) { return MusicListScene::createScene(); }},
        {"manual", "T",
         [](int type) {
             // As the other menu opens it: over the title, no delegate.
             engine::Scene* scene = TitleScene::createScene(false);
             ManualLayer* manual = ManualLayer::create();
             if (manual && !scene->getChildren().empty()) {
                 manual->show(static_cast<ManualType>(type), 0);
                 scene->getChildren().front()->addChild(manual, kManualZ);
             }
             return scene;
         }},
        {"gacha", "", [](int) { return GachaScene::createScene(); }},
        {"gacha", "K", [](int kind) { return GachaScene::createScene(kind, false); }},
        {"gacha-prepare", "", [](int) { return GachaScene::createScene(0, true); }},
    };
    return entries;
}

/// Splits "base:number" at the first ":"; false when what follows is not a whole number.
bool splitName(const std::string& name, std::string& base, bool& hasArgument, int& argument) {
    const size_t colon = name.find(':');
    base = name.substr(0, colon);
    hasArgument = colon != std::string::npos;
    argument = 0;
    if (!hasArgument) {
        return true;
    }
    const std::string digits = name.substr(colon + 1);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    argument = std::stoi(digits);
    return true;
}

const StartSceneEntry* findEntry(const std::string& name, int& argument) {
    std::string base;
    bool hasArgument = false;
    if (!splitName(name, base, hasArgument, argument)) {
        return nullptr;
    }
    for (const StartSceneEntry& entry : table()) {
        if (entry.name == base && hasArgument == !entry.argument.empty()) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> StartScenes::knownStartSceneNames() {
    std::vector<std::string> names;
    for (const StartSceneEntry& entry : table()) {
        names.push_back(entry.argument.empty() ? entry.name : entry.name + ":" + entry.argument);
    }
    return names;
}

std::string StartScenes::knownStartSceneList() {
    std::string list;
    for (const std::string& name : knownStartSceneNames()) {
        list += list.empty() ? name : ", " + name;
    }
    return list;
}

bool StartScenes::isKnownStartScene(const std::string& name) {
    int argument = 0;
    return findEntry(name, argument) != nullptr;
}

bool StartScenes::parseStage(const std::string& text, int& world, int& dungeon, int& stage) {
    int values[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = i < 2 ? text.find('-', start) : text.size();
        if (end == std::string::npos || end == start || end - start > 6) {
            return false;
        }
        for (size_t k = start; k < end; ++k) {
            if (text[k] < '0' || text[k] > '9') {
                return false;
            }
        }
        values[i] = std::stoi(text.substr(start, end - start));
        start = end + 1;
    }
    world = values[0];
    dungeon = values[1];
    stage = values[2];
    return true;
}

engine::Scene* StartScenes::createStartScene(const std::string& name) {
    int argument = 0;
    const StartSceneEntry* entry = findEntry(name, argument);
    return entry ? entry->factory(argument) : nullptr;
}

#include "game/app/StartScenes.h"

#include "engine/core/StringFormat.h"
#include "game/app/AppConstant.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/RareStageLayer.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/OpeningScene.h"
#include "game/stage/StageScene.h"

#include <functional>
#include <utility>

namespace {

using SceneFactory = std::function<engine::Scene*()>;

/// A start scene; `stageForm` names take ":W-D-S" after the name and make that stage current first.
struct StartSceneEntry {
    std::string name;
    bool stageForm = false;
    SceneFactory factory;
};

const std::vector<StartSceneEntry>& table() {
    static const std::vector<StartSceneEntry> entries = {
        {"opening", false, [] { return OpeningScene::createScene(); }},
        {"title", false, [] { return TitleScene::createScene(false); }},
        {"stage", false, [] { return StageScene::createScene(); }},
        {"prepare", true, [] { return PrepareScene::createScene(); }},
        {"prepare-book", false, [] { return PrepareScene::createScene(true); }},
        // The none-found row, a gauge at 50, and the rare roll as a stage's goal runs it.
        {"result", true, [] { return ResultScene::createScene(0.0f, 0.5f, {}, {}, {}, {}, {}, false); }},
    };
    return entries;
}

/// The entry `name` asks for, and the stage of a ":W-D-S" form; null for an unknown or malformed name.
const StartSceneEntry* findEntry(const std::string& name, int stage[3]) {
    const size_t colon = name.find(':');
    const std::string base = name.substr(0, colon);
    for (const StartSceneEntry& entry : table()) {
        if (entry.name != base || entry.stageForm != (colon != std::string::npos)) {
            continue;
        }
        if (entry.stageForm &&
            !StartScenes::parseStage(name.substr(colon + 1), stage[0], stage[1], stage[2])) {
            return nullptr;
        }
        return &entry;
    }
    return nullptr;
}

} // namespace

std::vector<std::string> StartScenes::knownStartSceneNames() {
    std::vector<std::string> names;
    for (const StartSceneEntry& entry : table()) {
        names.push_back(entry.stageForm ? entry.name + ":W-D-S" : entry.name);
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
    int stage[3] = {0, 0, 0};
    return findEntry(name, stage) != nullptr;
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

ChallengeStageInfo StartScenes::namedStage(int world, int dungeon, int stage) {
    ChallengeStageInfo info;
    info.worldId = world;
    info.dungeonId = dungeon;
    info.stageId = stage;
    info.dungeonName = dungeon == RareStageLayer::kRareDungeon
                           ? RareStageLayer::kRareDungeonName
                           : AppConstant::getDungeonName(static_cast<AppConstant::DungeonType>(dungeon));
    info.stageName = engine::formatString("%s %d", LocalizedString("DUNGEON_SUB_NAME", ""), stage);
    return info;
}

engine::Scene* StartScenes::createStartScene(const std::string& name) {
    int stage[3] = {0, 0, 0};
    const StartSceneEntry* entry = findEntry(name, stage);
    if (!entry) {
        return nullptr;
    }
    if (entry->stageForm) {
        GameApplication::getInstance()->setCurrentChallengeStageInfo(
            namedStage(stage[0], stage[1], stage[2]));
    }
    return entry->factory();
}

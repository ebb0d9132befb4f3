#include "game/app/StartScenes.h"

#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/OpeningScene.h"
#include "game/stage/StageScene.h"

#include <functional>
#include <utility>

namespace {

using SceneFactory = std::function<engine::Scene*()>;

const std::vector<std::pair<std::string, SceneFactory>>& table() {
    static const std::vector<std::pair<std::string, SceneFactory>> entries = {
        {"opening", [] { return OpeningScene::createScene(); }},
        {"title", [] { return TitleScene::createScene(false); }},
        {"stage", [] { return StageScene::createScene(); }},
    };
    return entries;
}

} // namespace

std::vector<std::string> StartScenes::knownStartSceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : table()) {
        names.push_back(entry.first);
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
    for (const auto& entry : table()) {
        if (entry.first == name) {
            return true;
        }
    }
    return false;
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
    for (const auto& entry : table()) {
        if (entry.first == name) {
            return entry.second();
        }
    }
    return nullptr;
}

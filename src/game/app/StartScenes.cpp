#include "game/app/StartScenes.h"

#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/OpeningScene.h"

#include <functional>
#include <utility>

namespace {

using SceneFactory = std::function<engine::Scene*()>;

const std::vector<std::pair<std::string, SceneFactory>>& table() {
    static const std::vector<std::pair<std::string, SceneFactory>> entries = {
        {"opening", [] { return OpeningScene::createScene(); }},
        {"title", [] { return TitleScene::createScene(false); }},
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

engine::Scene* StartScenes::createStartScene(const std::string& name) {
    for (const auto& entry : table()) {
        if (entry.first == name) {
            return entry.second();
        }
    }
    return nullptr;
}

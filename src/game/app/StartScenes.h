#pragma once

#include "game/app/ChallengeStageInfo.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
} // namespace engine

/// The screens a run may start on (--start-scene NAME, test tooling), each made through the same
/// createScene the game itself uses. Each screen family adds its names here.
class StartScenes {
public:
    /// The names, in table order.
    static std::vector<std::string> knownStartSceneNames();
    /// The names joined by ", " (for the message on an unknown name).
    static std::string knownStartSceneList();
    static bool isKnownStartScene(const std::string& name);
    /// Reads "W-D-S" (three whole numbers joined by "-", as --stage takes them); false otherwise.
    static bool parseStage(const std::string& text, int& world, int& dungeon, int& stage);
    /// The stage (world, dungeon, stage) named as the dungeon map names it ("最後の闘い" for the rare
    /// dungeon 7).
    static ChallengeStageInfo namedStage(int world, int dungeon, int stage);
    /// A new scene for `name` (autoreleased), or null for an unknown name. A name may carry a whole
    /// number after its first ":" ("credits:1") where its screen takes one, or a stage ("prepare:1-2-3"),
    /// made current before the scene is made; a malformed one counts as unknown.
    static engine::Scene* createStartScene(const std::string& name);
};

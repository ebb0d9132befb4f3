#pragma once

namespace engine {
class Scene;
}

/// Leaving the stage's screen for another: the stage never stays at its end with no way out.
class StageLeave {
public:
    /// Shows `scene`; when it could not be made (null), logs it, naming `what`, and shows the
    /// dungeon selection instead. Main thread only.
    static void replaceScene(engine::Scene* scene, const char* what);
};

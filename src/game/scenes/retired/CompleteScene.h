#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/LayerColor.h"

namespace engine {
class Scene;
} // namespace engine

/// The completion picture: a black silhouette revealed in colour from the top, one strip per percent
/// of the player's overall box completion, with the percentage in large red digits. Its back paths
/// lead to the gacha menu. Main thread only.
class CompleteScene : public engine::LayerColor {
public:
    static constexpr const char* kPicture = "bonus_complete.png";
    /// The strips' z-order, above the silhouette.
    static constexpr int kStripZ = 1;
    /// Each strip further down takes this much longer to fade in, in seconds.
    static constexpr float kFadeStepSeconds = 0.05f;

    static engine::Scene* createScene();
    static CompleteScene* create();
    bool init() override;

    /// Adds strips 0 to `rate` (at most 100) of the picture of `size` whose bottom edge has its middle
    /// at `origin`; each one hundredth of the picture's height, counted from its top.
    void drawDot(engine::Vec2 origin, engine::Size size, int rate);

    /// The overall completion in whole percent; 0 when the save gives no number.
    static int completionRate();

protected:
    CompleteScene() = default;

private:
    void addLabels(int rate);
    static void goBack();
};

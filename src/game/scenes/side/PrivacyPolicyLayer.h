#pragma once

#include "engine/core/LayerColor.h"

namespace engine {
class Scene;
} // namespace engine

/// The privacy notice as one block of text in the system font. Its only way out, the back key or
/// the back button, leads to a new "other" menu. Main thread only.
class PrivacyPolicyLayer : public engine::LayerColor {
public:
    /// The notice file in the language folder.
    static constexpr const char* kTextFile = "privacy.txt";

    static engine::Scene* createScene();
    static PrivacyPolicyLayer* create();
    bool init() override;
    /// Hides the ad banner (it stays hidden after leaving) and lays the text out.
    void setup();

protected:
    PrivacyPolicyLayer() = default;

private:
    void leave();
};

#pragma once

#include "engine/core/LayerColor.h"

namespace engine {
class Scene;
} // namespace engine

/// The "other" menu reached from the title: the manual, the settings, the privacy notice, the four
/// product pages and the compensation code. The back key and the back button return to the title,
/// taking any popup opened here with them. Main thread only.
class OtherSelectScene : public engine::LayerColor {
public:
    static engine::Scene* createScene();
    static OtherSelectScene* create();
    bool init() override;

    /// What the rows open, as their buttons open them.
    void openManual(int clearedWorlds);
    void openSettings();
    void openPrivacy();
    void openCodeEntry();

protected:
    OtherSelectScene() = default;

private:
    void addBackButton();
    void addTitle();
    void addRows();
    void leaveForTitle();
};

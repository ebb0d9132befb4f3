#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"
#include "game/talk/TalkLayerDelegate.h"

#include <array>

namespace engine {
class Scene;
} // namespace engine

/// The seven item series as a menu; each opens the read-only grid of its weapons or armour. Back
/// (button or key) returns to the picture book. Main thread only.
class SeriesSelectScene : public engine::LayerColor,
                          public TalkLayerDelegate,
                          public MoviePopupLayerDelegate {
public:
    /// The series in the order the menu lists them from the top.
    static constexpr std::array<int, 7> kSeriesOrder = {2, 1, 4, 3, 5, 6, 7};

    static engine::Scene* createScene();
    static SeriesSelectScene* create();
    bool init() override;

    /// The menu opens no talk.
    void callbackTalkLayer(int talkId) override;

protected:
    SeriesSelectScene() = default;

private:
    void addSeriesButtons();
};

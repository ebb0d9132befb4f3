#pragma once

#include "engine/core/LayerColor.h"
#include "game/data/BoardController.h"

#include <vector>

class TZButton;

namespace engine {
class Scene;
class ScrollView;
} // namespace engine

/// Every signboard of the game in a scrolling column: the boards the player has read show their
/// message, the others are blank frames. Its back paths lead to the picture book. Main thread only.
class ComicListLayer : public engine::LayerColor {
public:
    static engine::Scene* createScene();
    static ComicListLayer* create();
    bool init() override;
    /// Builds the screen from the boards of the save.
    void setup();

    engine::ScrollView* getScrollView() const { return scrollView_; }
    const std::vector<TZButton*>& getRows() const { return rows_; }

protected:
    ComicListLayer() = default;

private:
    static void goBack();
    static float rowPitch();

    engine::ScrollView* scrollView_ = nullptr;
    std::vector<BoardData> boards_;
    std::vector<TZButton*> rows_;
};

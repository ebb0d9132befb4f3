#pragma once

#include "engine/core/Layer.h"
#include "game/app/TZScrollViewDelegate.h"

#include <string>

class TZScrollView;

namespace engine {
class Button;
class Scene;
class TileMapNode;
} // namespace engine

/// The stage map view as a screen of its own, opened from the preparation screen: "Now Loading"
/// for 0.1 s, then the view, built on the screen itself (with the sky behind it in dungeon 6). The
/// back button or the back key lead to a new preparation screen. When the screen goes it unloads
/// the two stage sheets its build loaded; left before the build, it unloads nothing. It runs with
/// the scheduler on, so the actors' idle animations play. Main thread only.
class MapViewerScreen : public engine::Layer, public TZScrollViewDelegate {
public:
    /// Seconds between the screen's creation and its build.
    static constexpr float kBuildDelay = 0.1f;

    /// The scene with a new screen that builds itself after kBuildDelay.
    static engine::Scene* createScene();
    static MapViewerScreen* create();
    bool init() override;
    ~MapViewerScreen() override;

    /// Scrolling and zooming need nothing of the screen.
    void scrollViewDidScrollZoom() override {}

    /// Builds the view on the screen; the scene runs it once, after the delay.
    void setup();

    engine::Button* getBackButton() const { return backButton_; }
    TZScrollView* getScrollView() const { return scrollView_; }
    engine::TileMapNode* getTiledMap() const { return tiledMap_; }
    const std::string& getTextureSheetName() const { return textureSheetName_; }
    const std::string& getMonsterSheetName() const { return monsterSheetName_; }

protected:
    MapViewerScreen() = default;

private:
    void leave();

    TZScrollView* scrollView_ = nullptr;
    engine::TileMapNode* tiledMap_ = nullptr;
    std::string textureSheetName_;
    std::string monsterSheetName_;
    engine::Button* backButton_ = nullptr;
};

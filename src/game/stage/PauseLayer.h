#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/side/MapViewerLayerDelegate.h"
#include "game/talk/ModalTouchListener.h"

class PauseLayerDelegate;

namespace engine {
class Button;
class Node;
} // namespace engine

/// The stage's pause menu: a dark layer with a window holding retry, the map (once the stage is
/// reached) and the resume button. The HUD creates it hidden with touches off and shows it while
/// the engine is paused. The delegate (the HUD) is not owned. Main thread only.
class PauseLayer : public engine::LayerColor, public MapViewerLayerDelegate {
public:
    /// Tag of the sky laid under the map viewer.
    static constexpr int kSkyTag = 90;
    static constexpr float kDismissSeconds = 0.05f;

    static PauseLayer* create();
    bool init() override;

    void setDelegate(PauseLayerDelegate* delegate) { delegate_ = delegate; }
    /// Touches on, the window at full size, visible.
    void show();
    /// Touches off at once; the window squashes to nothing in 0.05 s, then the layer hides.
    void dismiss();
    /// Registers (on) or drops (off) the swallowing listener; the buttons follow.
    void setLayerTouchEnable(bool on);
    bool isLayerTouchEnabled() const { return touchListener_.isEnabled(); }
    /// Play goes on: the delegate's resume, or the engine's when there is no delegate.
    void resume();
    void callbackMapViewerLayer() override;

    /// Whether stage (dungeon, stage) of the world is reached, given the next stage to clear.
    static bool isStageReached(int dungeonId, int stageId, int nextDungeonId, int nextStageId);

    engine::Node* getWindow() const { return window_; }
    engine::Button* getRetryButton() const { return retryButton_; }
    engine::Button* getMapButton() const { return mapButton_; }
    engine::Button* getResumeButton() const { return resumeButton_; }

protected:
    PauseLayer() : touchListener_(this) {}

private:
    void buildWindow();
    engine::Button* addIconButton(const char* icon, const char* captionKey, engine::Size size, float x);
    void onRetryTouched();
    void onMapTouched();
    void onResumeTouched();

    PauseLayerDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Node* window_ = nullptr;
    engine::Button* retryButton_ = nullptr;
    engine::Button* mapButton_ = nullptr;
    engine::Button* resumeButton_ = nullptr;
};

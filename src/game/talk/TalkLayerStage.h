#pragma once

#include "game/talk/TalkLayer.h"

/// The HUD's in-stage talk overlay: the talk overlay's build (dim, skip button, two sides) without a
/// talk. The HUD adds it hidden with its touches off; each time it enters the running scene it asks
/// its parent HUD (`SystemLayer::resumeTalk`) to end the talk pause, which dismisses it again.
/// Nothing in the game shows it. Main thread only.
class TalkLayerStage : public TalkLayer {
public:
    static TalkLayerStage* create();
    bool init() override;

    /// Touches on or off (the swallowing listener is registered or dropped).
    void setLayerTouchEnable(bool on);
    bool isLayerTouchEnabled() const { return touchListener_.isEnabled(); }
    /// Hidden, touches off.
    void dismiss();

protected:
    TalkLayerStage() = default;
    void onEnteredRunningScene() override;
};

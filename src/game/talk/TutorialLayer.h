#pragma once

#include "engine/core/LayerColor.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

namespace engine {
class Button;
class Label;
class Node;
} // namespace engine

class TutorialLayerDelegate;

/// The stage's tutorial window: a text and an OK button over the paused stage, without dimming the
/// screen or touching the music. The HUD creates it once, hidden with touches off, and reuses it for
/// every tutorial of the stage; OK ends the pause through the HUD (its parent, a SystemLayer).
/// The delegate is not owned and never called. Main thread only.
class TutorialLayer : public engine::LayerColor {
public:
    static constexpr float kDismissSeconds = 0.05f;

    /// Built and hidden, touches off; null when the layer cannot be made.
    static TutorialLayer* create();
    bool init() override;

    virtual TutorialLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(TutorialLayerDelegate* delegate) { delegate_ = delegate; }

    void setMsg(const std::string& text);
    /// Touches on, the window at full size, visible.
    void show();
    /// Touches off at once; the window squashes to zero height in 0.05 s, then the layer hides.
    void dismiss();
    /// Registers (on) or drops (off) the swallowing listener; the OK button follows.
    void setLayerTouchEnable(bool on);
    bool isLayerTouchEnabled() const { return touchListener_.isEnabled(); }
    /// Asks the parent HUD to end the tutorial pause; also runs when the layer enters the running
    /// scene. Does nothing when the parent is not a SystemLayer.
    void resume();

    void onEnter() override;

    engine::Node* getWindow() const { return window_; }
    engine::Button* getOkButton() const { return okButton_; }
    engine::Label* getMessageLabel() const { return messageLabel_; }

protected:
    TutorialLayer() : touchListener_(this) {}

private:
    void buildWindow();
    void onOkTouched();

    TutorialLayerDelegate* delegate_ = nullptr;
    engine::Node* window_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Button* okButton_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
};

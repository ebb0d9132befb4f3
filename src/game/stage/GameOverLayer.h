#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/shop/MoviePopupLayerDelegate.h"
#include "game/talk/ModalTouchListener.h"
#include "game/talk/TalkLayerDelegate.h"

class GameOverLayerDelegate;

namespace engine {
class Button;
class Label;
} // namespace engine

/// The dark screen over a stage after the heroine falls: "GAME OVER", then retry, back to the
/// dungeon selection and, with a continue ticket, a continue. The first game over ever opens talk
/// 504, which grants a ticket. Everything under the layer is blocked while it is up. The delegate is
/// not owned. Main thread only.
class GameOverLayer : public engine::LayerColor, public TalkLayerDelegate, public MoviePopupLayerDelegate {
public:
    /// Talk of the first game over.
    static constexpr int kFirstGameOverTalk = 504;
    /// Seconds after talk 504 closes before the buttons take touches again.
    static constexpr float kTouchAfterTalkSeconds = 0.1f;

    static GameOverLayer* create();
    bool init() override;

    void setDelegate(GameOverLayerDelegate* delegate) { delegate_ = delegate; }
    GameOverLayerDelegate* getDelegate() const { return delegate_; }

    /// Shows the picture, then the menu 0.6 s later; `annotation`: the run opened a new box, which a
    /// continue keeps while a retry loses it.
    void setup(bool annotation);
    /// Touches of the layer and its buttons on or off.
    void setLayerTouchEnable(bool on);
    bool isLayerTouchEnabled() const { return touchListener_.isEnabled(); }
    void callbackTalkLayer(int talkId) override;
    /// Leaves the layer and plays on (also the reward popup's continue).
    void GameOverContinue() override;

    engine::Button* getRetryButton() const { return retryButton_; }
    engine::Button* getToStageButton() const { return toStageButton_; }
    engine::Button* getContinueButton() const { return continueButton_; }
    engine::Label* getMessageLabel() const { return messageLabel_; }

protected:
    GameOverLayer() : touchListener_(this) {}

private:
    void buildGameOverMenu();
    engine::Button* addMenuButton(const char* titleKey, engine::Vec2 position, engine::Size size);
    /// The ticket count in the top-right corner.
    void addTicketBox(int tickets);
    void addAnnotation();
    void onContinueTouched();
    void onRetryTouched();
    void onToStageTouched();

    GameOverLayerDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_;
    bool annotation_ = false;
    engine::Button* retryButton_ = nullptr;
    engine::Button* toStageButton_ = nullptr;
    engine::Button* continueButton_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
};

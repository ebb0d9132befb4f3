#pragma once

#include "engine/core/LayerColor.h"
#include "game/data/TalkController.h"
#include "game/talk/ModalTouchListener.h"
#include "game/talk/TalkTypes.h"

#include <vector>

namespace engine {
class Button;
}

class TalkLayerDelegate;
class TalkStandObject;

/// A story talk over the screen that opened it: darkens the screen, swallows every touch, shows the
/// talk's lines on its two sides, advances on taps, offers a skip button, and when the talk ends
/// records it as seen and tells its delegate once.
///
/// Use: `create`, `setDelegate`, add as a child above the opener's content. The first line shows
/// 0.25 s after the layer entered the running scene. At its end the layer removes itself from its
/// parent (which releases it). The delegate is not owned and must outlive the talk or remove it.
/// The overlay never touches the music. Main thread only.
class TalkLayer : public engine::LayerColor {
public:
    static constexpr uint8_t kDimOpacity = 64;
    static constexpr float kFirstLineDelay = 0.25f;
    static constexpr const char* kFirstLineTimer = "talkFirstLine";
    static constexpr int kSkipZ = 99;
    static constexpr int kLeftSideZ = 2;
    static constexpr int kRightSideZ = 1;

    /// The talk `talkId` with its skip button; recorded under `worldId` when it ends.
    static TalkLayer* create(int worldId, int talkId);
    static TalkLayer* create(int worldId, int talkId, bool showSkip);

    bool init() override;
    void setup(int worldId, int talkId, bool showSkip);

    virtual TalkLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(TalkLayerDelegate* delegate) { delegate_ = delegate; }

    /// Shows the next line (`dt`, the scheduler's step, is ignored).
    void nextMessage(float dt);
    /// Records the talk, tells the delegate and removes the layer; only the first call acts.
    void finishTalk();

    int getWorldId() const { return worldId_; }
    int getTalkId() const { return talkId_; }
    const std::vector<TalkData>& getRows() const { return rows_; }
    int getNextRow() const { return nextRow_; }
    TalkPositionType getCurrentSide() const { return currentSide_; }
    TalkStandObject* getLeftSide() const { return leftSide_; }
    TalkStandObject* getRightSide() const { return rightSide_; }
    engine::Button* getSkipButton() const { return skipButton_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;

protected:
    TalkLayer() : touchListener_(this) {}

    /// The overlay with its dim, skip button and two sides, without rows (shared with the in-stage
    /// variant).
    void buildOverlay(bool showSkip);
    /// What entering the running scene starts; the talk shows its first line 0.25 s later.
    virtual void onEnteredRunningScene();

private:
    void onTalkTouched();
    void onSkipTalk();
    void addSkipButton();
    TalkStandObject* speakingSide() const;

    TalkLayerDelegate* delegate_ = nullptr;

protected:
    ModalTouchListener touchListener_;

private:
    int worldId_ = 0;
    int talkId_ = 0;
    std::vector<TalkData> rows_;
    int nextRow_ = 0;
    TalkPositionType currentSide_ = TalkPositionLeft;
    TalkStandObject* leftSide_ = nullptr;
    TalkStandObject* rightSide_ = nullptr;
    engine::Button* skipButton_ = nullptr;
    bool finished_ = false;
};

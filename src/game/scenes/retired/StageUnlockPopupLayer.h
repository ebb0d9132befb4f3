#pragma once

#include "engine/core/LayerColor.h"
#include "game/talk/ModalTouchListener.h"

#include <string>

namespace engine {
class Button;
} // namespace engine

class StageUnlockPopupDelegate;
struct BalancePresetAction;

/// The debug confirmation of a stage jump: the current stage, an arrow and the target, with two
/// buttons. "無調整" moves the progress of its world so that the target is the next stage to play;
/// "自動調整" does the same and then loads world 1's balance preset of the target. Both report to the
/// delegate and remove the popup; the close button changes nothing. It takes every touch while open.
/// Main thread only.
class StageUnlockPopupLayer : public engine::LayerColor {
public:
    /// Dungeon number of the game-clear target.
    static constexpr int kGameClearDungeon = 7;
    static constexpr const char* kDungeonIndexKey = "USER_DEFAULT_DUNGEON_INDEX";

    static StageUnlockPopupLayer* create();
    static StageUnlockPopupLayer* create(int world, int targetDungeon, int targetStage, int currentDungeon,
                                         int currentStage);
    bool init() override;
    void setup(int world, int targetDungeon, int targetStage, int currentDungeon, int currentStage);

    /// Records (forward) or deletes (backward) the cleared stages between the current stage and the
    /// target, resets their box rates and stores the dungeon that dungeon selection shows.
    void unlockStage(int targetDungeon, int targetStage, int currentDungeon, int currentStage);
    /// World 1 only: empties the inventories and opened boxes, then applies every preset step up to
    /// the target; the level and gold are those of the target's own step.
    void balanceAdjusting(int targetDungeon, int targetStage);
    /// Replaces the seen talks by the talks 1..N that the target stage implies.
    void unlockTalk(int dungeon, int stage);
    void updateLevel(int level);
    /// The stage's opened boxes over `boxCount`, stored as its completion rate.
    void updateStageCompRate(int dungeon, int stage, int boxCount);

    /// The number of talks counted as seen for a jump to (dungeon, stage).
    static int seenTalkCount(int dungeon, int stage);

    StageUnlockPopupDelegate* getDelegate() const { return delegate_; }
    /// Not owned: the grid that opened the popup, its parent.
    void setDelegate(StageUnlockPopupDelegate* delegate) { delegate_ = delegate; }

    engine::Button* getPlainButton() const { return plainButton_; }
    engine::Button* getAdjustButton() const { return adjustButton_; }
    engine::Button* getCloseButton() const { return closeButton_; }

protected:
    StageUnlockPopupLayer() : touchListener(this) {}

private:
    void addStageLabels(int targetDungeon, int targetStage, int currentDungeon, int currentStage);
    void addButtons(int targetDungeon, int targetStage, int currentDungeon, int currentStage);
    void apply(bool adjust, int targetDungeon, int targetStage, int currentDungeon, int currentStage);
    void applyPresetAction(const BalancePresetAction& action);
    void close();

    ModalTouchListener touchListener;
    StageUnlockPopupDelegate* delegate_ = nullptr;
    engine::Node* window_ = nullptr;
    engine::Button* plainButton_ = nullptr;
    engine::Button* adjustButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    int world_ = 0;
    float frameWidth_ = 0.0f;
    float frameHeight_ = 0.0f;
    float currentLabelY_ = 0.0f;
};

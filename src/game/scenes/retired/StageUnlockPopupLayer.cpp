/*
 * Shows the current and target stage side by side and, on one of two buttons, rewrites the save so
 * that the target becomes the next stage to play. Both buttons lead to apply(), which first moves
 * the clear records in unlockStage() and, for the adjusting button, then rebuilds the inventory,
 * talks, level and gold in balanceAdjusting(). The delegate is told once the writes are done, and
 * the popup removes itself last. The world given to setup() is kept and used for the stage, talk
 * and box records.
 */
#include "game/scenes/retired/StageUnlockPopupLayer.h"

#include "engine/core/KeyValueStore.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "game/app/TZMathUtils.h"
#include "game/app/UiSupport.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/InventoryProtectorController.h"
#include "game/data/InventorySkillController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/StageClearController.h"
#include "game/data/StageController.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/retired/BalancePresetTable.h"
#include "game/scenes/retired/DebugPopupSupport.h"
#include "game/scenes/retired/StageUnlockPopupDelegate.h"

namespace {

constexpr uint8_t kVeilOpacity = 230;
constexpr float kTitleSize = 36.0f;
constexpr float kStageSize = 34.0f;
constexpr float kArrowSize = 32.0f;
constexpr float kButtonHeight = 100.0f;
constexpr float kButtonTitleSize = 28.0f;
constexpr float kNoteSize = 26.0f;
constexpr engine::Color3B kButtonTitleColour{30, 30, 30};
constexpr int kStagesPerDungeon = 5;
/// The last dungeon a jump walks through; the game-clear target lies behind it.
constexpr int kLastDungeon = 6;
/// The only world that has presets.
constexpr int kPresetWorld = 1;
// The game-clear values are written after the preset steps, so they replace whatever weapon, level
// and gold those steps left.
constexpr int kGameClearWeapon = 53;
constexpr int kGameClearLevel = 200;
constexpr int kGameClearGold = 6000;
// Written to both the left and right slot during the reset, before a preset step may equip a
// skill.
constexpr int kEmptySkillSlot = -1;
// The same id serves for the first weapon and the first armour, each in its own inventory.
constexpr int kStarterItem = 1;

std::string stageText(int dungeon, int stage) {
    return std::to_string(dungeon) + "-" + std::to_string(stage);
}

// Strict order by dungeon, then stage: 2-5 comes before 3-1, but 3-1 does not come before itself.
// unlockStage() therefore treats an equal target as a backward jump, and balanceAdjusting() still
// runs the step that equals the target.
bool isBefore(int dungeon, int stage, int otherDungeon, int otherStage) {
    return dungeon < otherDungeon || (dungeon == otherDungeon && stage < otherStage);
}

} // namespace

// Gives a popup with only the veil and the touch listener; the window, labels and buttons appear
// once setup() has run.
StageUnlockPopupLayer* StageUnlockPopupLayer::create() {
    auto* popup = new StageUnlockPopupLayer();
    return engine::finishCreate(popup, popup->init());
}

StageUnlockPopupLayer* StageUnlockPopupLayer::create(int world, int targetDungeon, int targetStage,
                                                     int currentDungeon, int currentStage) {
    StageUnlockPopupLayer* popup = create();
    if (popup) {
        popup->setup(world, targetDungeon, targetStage, currentDungeon, currentStage);
    }
    return popup;
}

bool StageUnlockPopupLayer::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kVeilOpacity);
    touchListener.enable();
    return true;
}

// The window and frame sizes are stored before the labels and buttons are added, because those
// helpers place their nodes from these members.
void StageUnlockPopupLayer::setup(int world, int targetDungeon, int targetStage, int currentDungeon,
                                  int currentStage) {
    world_ = world;
    const engine::Size win = UiSupport::winSize();
    const DebugPopupSupport::Window window = DebugPopupSupport::addWindow(this, win.height * 3.0f / 7.0f);
    window_ = window.node;
    frameWidth_ = window.frame.width;
    frameHeight_ = window.frame.height;

    engine::Label* title = DebugPopupSupport::addTitle(window, "該当ステージまで遊べるドン", kTitleSize);
    // Without a title label the divider is placed from the frame's upper edge instead.
    const float titleY = title ? title->getPositionY() : frameHeight_ / 2.0f;
    DebugPopupSupport::addDivider(window, titleY - DebugPopupSupport::heightOf(title));

    addStageLabels(targetDungeon, targetStage, currentDungeon, currentStage);
    addButtons(targetDungeon, targetStage, currentDungeon, currentStage);
    closeButton_ = DebugPopupSupport::addCloseButton(window, this);
}

// Positions count from the window's middle, so minus and plus a quarter of its width put the two
// stages on either side of the arrow at 0. Half the current label's height becomes the shared line
// for all three.
void StageUnlockPopupLayer::addStageLabels(int targetDungeon, int targetStage, int currentDungeon,
                                           int currentStage) {
    const float p = UiSupport::layoutFactor();
    const float quarter = window_->getContentSize().width / 4.0f;
    auto* current = engine::Label::createWithTTF(stageText(currentDungeon, currentStage), UiSupport::kFont,
                                                 kStageSize * p);
    currentLabelY_ = DebugPopupSupport::heightOf(current) / 2.0f;
    if (current) {
        current->setName("currentStage");
        current->setPosition(-quarter, currentLabelY_);
        window_->addChild(current);
    }
    if (auto* arrow = engine::Label::createWithTTF("→", UiSupport::kFont, kArrowSize * p)) {
        arrow->setPosition(0.0f, currentLabelY_);
        window_->addChild(arrow);
    }
    // The game-clear target has no stage number worth showing, so it gets a caption in place of
    // text such as "4-2".
    const std::string target =
        targetDungeon == kGameClearDungeon ? "ゲームクリア" : stageText(targetDungeon, targetStage);
    if (auto* label = engine::Label::createWithTTF(target, UiSupport::kFont, kStageSize * p)) {
        label->setName("targetStage");
        label->setPosition(quarter, currentLabelY_);
        window_->addChild(label);
    }
}

void StageUnlockPopupLayer::addButtons(int targetDungeon, int targetStage, int currentDungeon,
                                       int currentStage) {
    const float p = UiSupport::layoutFactor();
    const engine::Size size(window_->getContentSize().width / 3.0f, kButtonHeight * p);
    // Measured up from the frame's lower edge: with a layout factor of 1 the button is 100 high
    // and y lies 70 above that edge.
    const float y = -frameHeight_ / 2.0f + 0.7f * size.height;

    // Both handlers copy the four stage numbers, since they run long after this call has returned;
    // only the first argument to apply() differs between them.
    plainButton_ = DebugPopupSupport::makeStageButton(
        size, "無調整", kButtonTitleSize, kButtonTitleColour,
        [this, targetDungeon, targetStage, currentDungeon, currentStage] {
            apply(false, targetDungeon, targetStage, currentDungeon, currentStage);
        });
    plainButton_->setName("plainButton");
    plainButton_->setPosition(-window_->getContentSize().width / 4.0f, y);
    window_->addChild(plainButton_);

    adjustButton_ = DebugPopupSupport::makeStageButton(
        size, "自動調整", kButtonTitleSize, kButtonTitleColour,
        [this, targetDungeon, targetStage, currentDungeon, currentStage] {
            apply(true, targetDungeon, targetStage, currentDungeon, currentStage);
        });
    adjustButton_->setName("adjustButton");
    adjustButton_->setPosition(frameWidth_ / 4.0f, y);
    window_->addChild(adjustButton_);

    if (auto* note = engine::Label::createWithTTF("※Lvやアイテム解禁状態を自動調整するかどうか",
                                                  UiSupport::kFont, kNoteSize * p)) {
        note->setTextColor(engine::Color4B(255, 0, 0, 255));
        note->setPosition(0.0f, y - size.height / 2.0f);
        window_->addChild(note);
    }
}

// The order matters. unlockStage() resets completion rates, so running it after the presets would
// wipe the rates they set. The delegate redraws from the save and so must follow both. Removal can
// release this popup, so no member may be touched after it.
void StageUnlockPopupLayer::apply(bool adjust, int targetDungeon, int targetStage, int currentDungeon,
                                  int currentStage) {
    UiSupport::playEffect("click.mp3");
    unlockStage(targetDungeon, targetStage, currentDungeon, currentStage);
    if (adjust) {
        balanceAdjusting(targetDungeon, targetStage);
    }
    if (delegate_) {
        delegate_->stageUnlockFeedback();
    }
    removeFromParent();
}

// Compares the target with the current position and walks the stages between them in one
// direction, writing a clear record and a reset completion rate for each. A target equal to the
// current stage takes the backward branch.
void StageUnlockPopupLayer::unlockStage(int targetDungeon, int targetStage, int currentDungeon,
                                        int currentStage) {
    SqlConnectionScope keepFilesOpen; // every write still commits by itself
    if (isBefore(currentDungeon, currentStage, targetDungeon, targetStage)) {
        // Forward: every stage before the target is cleared, the current dungeon from its stage 1.
        for (int d = currentDungeon; d <= targetDungeon && d <= kLastDungeon; ++d) {
            // The target itself stays uncleared. From 2-3 to 4-2 this covers 2-1 to 2-5, 3-1 to
            // 3-5 and 4-1. For a target x-1 the last value is 0 and the inner loop does nothing in
            // that dungeon.
            const int last = d == targetDungeon ? targetStage - 1 : kStagesPerDungeon;
            for (int s = 1; s <= last; ++s) {
                StageClearController::insert(StageClearData{world_, d, s});
                StageController::resetCompRate(StageData{world_, d, "", s, "", 0.0f});
            }
        }
    } else {
        // Backward: the target itself and everything after it up to the current dungeon is uncleared.
        for (int d = currentDungeon; d >= targetDungeon; --d) {
            // From 4-2 back to 2-3 this removes 4-5 down to 4-1, 3-5 down to 3-1 and 2-5 down to
            // 2-3. Stages 2-1 and 2-2 keep their records and rates.
            const int first = d == targetDungeon ? targetStage : 1;
            for (int s = kStagesPerDungeon; s >= first; --s) {
                StageClearController::deleteData(StageClearData{world_, d, s});
                StageController::resetCompRate(StageData{world_, d, "", s, "", 0.0f});
            }
        }
    }
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The game-clear target has no dungeon of its own to select, so the index stays on the last
    // real one.
    store->setIntegerForKey(kDungeonIndexKey,
                            targetDungeon == kGameClearDungeon ? kLastDungeon : targetDungeon);
    store->flush();
}

// Replaces the player's belongings rather than adding to them: everything is deleted, the starter
// set is put back, and the preset steps are replayed from the beginning. The result thus depends
// on the target and the table, not on what was owned before.
void StageUnlockPopupLayer::balanceAdjusting(int targetDungeon, int targetStage) {
    // Tested before anything is deleted, so in another world the adjusting button moves the stage
    // records but leaves inventory, talks, level and gold as they were.
    if (world_ != kPresetWorld) {
        return;
    }
    SqlConnectionScope keepFilesOpen; // every write still commits by itself
    // Reset to the starting inventory.
    InventoryArtsController::deleteAll();
    InventoryProtectorController::deleteAll();
    InventorySkillController::deleteAll();
    CompleteBoxController::deleteAll();
    // The starter items go in before they are equipped, so the outfit does not name an item that
    // the wipe has just removed.
    InventoryArtsController::insert(kStarterItem);
    InventoryProtectorController::insert(kStarterItem);
    UserDataController::updateOutfitArtsId(kStarterItem);
    UserDataController::updateOutfitProtectorId(kStarterItem);
    UserDataController::updateOutfitLeftSkillId(kEmptySkillSlot);
    UserDataController::updateOutfitRightSkillId(kEmptySkillSlot);

    unlockTalk(targetDungeon, targetStage);

    // Every step up to the target; the target's own step sets the level and gold.
    for (const BalancePresetStep& step : BalancePresetTable::steps()) {
        // Stopping at the first later step relies on the table being in ascending stage order. For
        // target 2-3, steps up to and including 2-3 run and a step for 2-4 ends the loop; a step
        // out of order behind it would be missed.
        if (isBefore(targetDungeon, targetStage, step.dungeon, step.stage)) {
            break;
        }
        for (const BalancePresetAction& action : step.actions) {
            applyPresetAction(action);
        }
        // Steps of earlier dungeons give items only. Within the target dungeon each step reached
        // overwrites level and gold, so the last one at or before the target decides; if there is
        // none, both keep their saved values.
        if (step.dungeon == targetDungeon) {
            updateLevel(step.level);
            UserDataController::updateMoney(step.gold);
        }
    }

    // Must follow the loop: preset steps may equip another weapon, and this one has to be the
    // final choice.
    if (targetDungeon == kGameClearDungeon) {
        InventoryArtsController::insert(kGameClearWeapon);
        UserDataController::updateOutfitArtsId(kGameClearWeapon);
        updateLevel(kGameClearLevel);
        UserDataController::updateMoney(kGameClearGold);
    }
}

// Carries out one table entry. Most kinds use only `id`; the two strength kinds also use `value`
// as the new level, and Boxes uses its own dungeon and stage with `value` as the box total. A new
// kind needs a case here, or it has no effect.
void StageUnlockPopupLayer::applyPresetAction(const BalancePresetAction& action) {
    using Kind = BalancePresetAction::Kind;
    switch (action.kind) {
    case Kind::Weapon:
        InventoryArtsController::insert(action.id);
        break;
    case Kind::Armour:
        InventoryProtectorController::insert(action.id);
        break;
    case Kind::Skill:
        InventorySkillController::insert(action.id);
        break;
    case Kind::WeaponPower:
        InventoryArtsController::updatePowerLevel(action.id, action.value);
        break;
    case Kind::ArmourDefence:
        InventoryProtectorController::updateDefenseLevel(action.id, action.value);
        break;
    case Kind::EquipWeapon:
        UserDataController::updateOutfitArtsId(action.id);
        break;
    case Kind::EquipArmour:
        UserDataController::updateOutfitProtectorId(action.id);
        break;
    case Kind::LeftSkill:
        UserDataController::updateOutfitLeftSkillId(action.id);
        break;
    case Kind::RightSkill:
        UserDataController::updateOutfitRightSkillId(action.id);
        break;
    case Kind::Boxes:
        // The boxes are stored first because the rate is worked out by counting the stored ones.
        CompleteBoxController::insertCompleteBox(world_, action.dungeon, action.stage, action.boxIds);
        updateStageCompRate(action.dungeon, action.stage, action.value);
        break;
    }
}

// Gives the highest talk id to mark as seen, not a count for one dungeon. Dungeon 3 gives 7 at
// stage 1 and 8 from stage 2; dungeon 1 gives 0, 2 and then 4 for stages 1, 2 and 3. The
// game-clear target gives 0.
int StageUnlockPopupLayer::seenTalkCount(int dungeon, int stage) {
    if (dungeon == kGameClearDungeon) {
        return 0;
    }
    const bool laterStage = stage >= 2 && stage <= 6;
    if (dungeon >= 2 && dungeon <= kLastDungeon) {
        return laterStage ? 2 * dungeon + 2 : 2 * dungeon + 1;
    }
    // Dungeon 1, and any other value alike.
    if (stage == 2) {
        return 2;
    }
    return (stage >= 3 && stage <= 6) ? 4 : 0;
}

// Clears the old talk records first, so a jump backward also forgets later talks. Ids run from 1
// without gaps: target 2-1 marks 1 to 5 as seen, and a count of 0 leaves none.
void StageUnlockPopupLayer::unlockTalk(int dungeon, int stage) {
    TalkManageController::deleteAll();
    const int count = seenTalkCount(dungeon, stage);
    for (int id = 1; id <= count; ++id) {
        TalkManageController::insertTalkManage(world_, id, true);
    }
}

// Level and experience are written together, with the experience derived from the level, so that
// the two agree.
void StageUnlockPopupLayer::updateLevel(int level) {
    UserDataController::updateLevelWithExp(level, TZMathUtils::getNextExp(level));
}

// Counts every box stored for the stage, not just those of the latest preset entry: 2 stored out
// of 4 gives 0.5. `boxCount` must not be 0, as it is the divisor, and the casts keep the division
// from dropping the fraction.
void StageUnlockPopupLayer::updateStageCompRate(int dungeon, int stage, int boxCount) {
    const auto opened = static_cast<float>(CompleteBoxController::getAllBox(world_, dungeon, stage).size());
    StageController::updateCompRate(world_, dungeon, stage, opened / static_cast<float>(boxCount));
}

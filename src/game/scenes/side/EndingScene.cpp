/*
 * Runs a small playable scroller on a layer whose own y position is the scroll: labels, heroine
 * and backdrop are its children and rise with it, while the controls sit on the scene and stay
 * put. createScene() stores the run's values before startEnding() turns on the per-frame update.
 * Each update() tests label contact, works out steering and fall, and lets applyTime() choose the
 * phase from elapsed_. endEnding() then opens the result directly or leaves that to the answer to
 * the last popup.
 */
#include "game/scenes/side/EndingScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/Blink.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/app/ComPopupLayer.h"
#include "game/app/GameApplication.h"
#include "game/app/GameCenter.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/app/WebLauncherManager.h"
#include "game/data/EndingController.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/shop/AdManager.h"
#include "game/scenes/side/EndingBackground.h"
#include "game/scenes/side/StoryScrollLayer.h"
#include "game/stage/actors/PlayerObject.h"

#include <algorithm>
#include <utility>

namespace {

// Seconds since the roll began: the layer rises up to the first mark, steering is cut off between
// the two, and the roll ends at the second.
constexpr float kRiseEnd = 83.5f;
constexpr float kEndTime = 88.5f;
/// Seconds per speed step of the backdrop.
constexpr double kSpeedStepSeconds = 13.0;
// The z orders apply within three parents: backdrop and heroine lie on this layer, controls and
// overlay normally on the scene, and the popups on the overlay.
constexpr int kBackdropZ = -1;
constexpr int kHeroineZ = 45;
constexpr int kControlsZ = 1;
constexpr int kOverlayZ = 2;
// Higher than the review popup, so the unlock notice is in front when both are up after world 1.
constexpr int kUnlockPopupZ = 3;
constexpr int kReviewPopupZ = 1;
constexpr uint8_t kOverlayOpacity = 100;
constexpr float kHeroineStartHeightShare = 1.5f;
constexpr float kTopTitleSize = 38.0f;
constexpr float kRowTitleSize = 30.0f;
constexpr float kRowNamesSize = 40.0f;
constexpr float kTheEndSize = 42.0f;
constexpr float kRowSpacing = 600.0f;
constexpr float kRowMargin = 20.0f;
// Title heights from the top of a row to the top of its names: a 40-high title puts the names 50
// lower.
constexpr float kNamesDrop = 1.25f;
/// "The End" lies this many row spacings below the first row, however many rows there are.
constexpr float kTheEndRows = 24.65f;
constexpr float kContactShare = 0.65f;
/// Below this many frame heights above the screen's bottom she rides a label without attacking.
constexpr float kAttackHeightFrames = 16.0f;
constexpr float kBlinkSeconds = 0.5f;
// Distance per frame, before the layout factor, like the fall and the rise; none of them is scaled
// by the frame time.
constexpr float kSteerStep = 6.0f;
constexpr float kFallShare = 0.9f;
/// The roll's rise per frame, as a share of the window height.
constexpr float kRiseShare = 0.003f;
constexpr float kSteerHeightShare = 0.18f;
constexpr float kArrowScale = 4.0f;

// The effects volume that endEnding() restores; full volume when there is no application object.
float soundSetting() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getIsMusic() : 1.0f;
}

// Gives 0 without an application object, and showEndPopups() then takes the same path as for world
// 2.
int currentWorld() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getCurrentChallengeStageInfo().worldId : 0;
}

} // namespace

EndingScene::EndingScene() : riseEnd_(kRiseEnd), endTime_(kEndTime) {}

engine::Scene* EndingScene::createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                        std::vector<InventoryArtsData> arts,
                                        std::vector<InventoryProtectorData> protectors,
                                        std::vector<MoneyData> money,
                                        std::vector<InventoryOopartsData> ooparts) {
    engine::Scene* scene = engine::Scene::create();
    if (EndingScene* layer = create()) {
        // Added before startEnding(), which looks for a parent to hang the controls on; without
        // one they would land on this layer and rise out of reach.
        scene->addChild(layer);
        layer->saveResultData(rateBefore, rateAfter, std::move(skillIds), std::move(arts),
                              std::move(protectors), std::move(money), std::move(ooparts));
        layer->startEnding();
    }
    return scene;
}

EndingScene* EndingScene::create() {
    auto* layer = new EndingScene();
    return engine::finishCreate(layer, layer->init());
}

bool EndingScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    AdManager::getInstance()->hiddenBannerAdfuri();
    elapsed_ = 0.0;

    if ((backdrop_ = EndingBackground::create())) {
        addChild(backdrop_, kBackdropZ);
    }
    const engine::Size win = UiSupport::winSize();
    // In a 1000-high window she starts at 1500, half a screen above the top edge, and drops into
    // view.
    heroine_ = PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, false,
                                    engine::Vec2(win.width / 2.0f, kHeroineStartHeightShare * win.height));
    if (heroine_) {
        addChild(heroine_, kHeroineZ);
    } else {
        ENGINE_LOG_WARN("ending", "the heroine could not be made: the roll runs without her");
    }
    // Her steps and blows are silent during the roll; endEnding() gives the volume back.
    engine::AudioEngine::getInstance()->setEffectsVolume(0.0f);
    addLabels();
    return true;
}

// Makes one label, adds it to the layer and lists it in labels_, which is what hitLabels()
// searches. The tag carries the blows it can still take. When the label cannot be made the result
// is null and nothing is listed, so callers check before placing it.
engine::Label* EndingScene::addRollLabel(const std::string& text, float fontSize, int outline, int hits) {
    engine::Label* label = engine::Label::createWithTTF(text, UiSupport::kFont, fontSize);
    if (!label) {
        return nullptr;
    }
    label->setAlignment(engine::TextHAlignment::Left);
    label->enableOutline(engine::Color4B{0, 0, 0, 255}, outline);
    label->setTag(hits);
    addChild(label);
    labels_.push_back(label);
    return label;
}

// All labels are placed at negative heights, below the screen, and come into view as the layer
// rises. In a 1000-high window the top title waits at -500 and the first row at -1500.
void EndingScene::addLabels() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    if (engine::Label* top = addRollLabel(LocalizedString("ENDING_TOP_TITLE"), kTopTitleSize * a,
                                          static_cast<int>(2.0f * a), kTopTitleHits)) {
        top->setPosition(win.width / 2.0f, -0.5f * win.height);
    }
    const std::vector<EndingData> rows = EndingController::getEndingData();
    for (size_t i = 0; i < rows.size(); ++i) {
        addRow(i, rows[i].title, rows[i].names, rows[i].positionType);
    }
    if (engine::Label* end =
            addRollLabel("The End", kTheEndSize * a, static_cast<int>(1.5f * a), kTheEndHits)) {
        // With a layout factor of 1 the offset is 14790, which leaves room for 25 rows: the last
        // of them lies 14400 below the first.
        end->setPosition(win.width / 2.0f, -1.5f * win.height - kTheEndRows * kRowSpacing * a);
    }
}

void EndingScene::addRow(size_t index, const std::string& title, const std::string& names, int positionType) {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // With a 1000-high window and a layout factor of 1, index 0 gives -1500 and index 2 gives
    // -2700. This is the top edge of the title, as the anchors below have y at 1.
    const float y = -1.5f * win.height - kRowSpacing * a * static_cast<float>(index);
    const float m = kRowMargin * a;
    const int outline = static_cast<int>(2.0f * a);
    engine::Label* titleLabel = addRollLabel(title, kRowTitleSize * a, outline, kRowLabelHits);
    engine::Label* namesLabel = addRollLabel(names, kRowNamesSize * a, outline, kRowLabelHits);
    if (!titleLabel || !namesLabel) {
        return;
    }
    const float namesY = y - kNamesDrop * titleLabel->getContentSize().height;
    switch (positionType) {
    case 1:
        titleLabel->setAnchorPoint({0.5f, 1.0f});
        titleLabel->setPosition(win.width / 2.0f, y);
        namesLabel->setAnchorPoint({0.5f, 1.0f});
        namesLabel->setPosition(win.width / 2.0f, namesY);
        break;
    case 2: {
        // The block is as wide as its wider label and ends one margin from the right edge; the
        // title starts at its left side and the names end at its right. In a 640-wide window with
        // margin 20 and widths of 200 and 300, the title starts at 320 and the names end at 620.
        const float widest = std::max(titleLabel->getContentSize().width, namesLabel->getContentSize().width);
        titleLabel->setAnchorPoint({0.0f, 1.0f});
        titleLabel->setPosition(win.width - m - widest, y);
        namesLabel->setAnchorPoint({1.0f, 1.0f});
        namesLabel->setPosition(win.width - m, namesY);
        break;
    }
    default:
        // Left, also for any type the table does not know.
        titleLabel->setAnchorPoint({0.0f, 1.0f});
        titleLabel->setPosition(m, y);
        namesLabel->setAnchorPoint({0.0f, 1.0f});
        namesLabel->setPosition(m, namesY);
        break;
    }
}

void EndingScene::saveResultData(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                 std::vector<InventoryArtsData> arts,
                                 std::vector<InventoryProtectorData> protectors, std::vector<MoneyData> money,
                                 std::vector<InventoryOopartsData> ooparts) {
    values_ = RunResultValues{
        rateBefore,       rateAfter,         std::move(skillIds), std::move(arts), std::move(protectors),
        std::move(money), std::move(ooparts)};
}

// The listener keeps a reference to `held`, so it must be a variable that outlives the button's
// touches, as the two member flags do. controls_ must exist before the call, because the finished
// button is added to it.
TZButton* EndingScene::addSteeringButton(const char* name, float x, bool mirrored, bool& held) {
    const engine::Size win = UiSupport::winSize();
    TZButton* button = TZButton::create();
    button->setName(name);
    button->loadTextures("btn_skill.png", "btn_skill_selected.png", "btn_skill_disabled.png");
    button->setTouchEnabled(true);
    button->setPosition(x, kSteerHeightShare * win.height);
    // Held from the touch that begins to the touch that ends; a cancelled touch leaves it held.
    button->addTouchEventListener([&held](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::BEGAN) {
            held = true;
        } else if (type == engine::Widget::TouchEventType::ENDED) {
            held = false;
        }
    });
    engine::Sprite* arrow = engine::Sprite::create();
    UiSupport::replaceImage(arrow, "ed_skill_right.png");
    UiSupport::useNearestFilter(arrow);
    arrow->setScale(kArrowScale);
    // One picture serves both buttons; the left one shows it flipped.
    arrow->setFlippedX(mirrored);
    const engine::Size size = button->getContentSize();
    arrow->setPosition(size.width / 2.0f, size.height / 2.0f);
    button->addChild(arrow);
    controls_->addChild(button, kControlsZ);
    return button;
}

void EndingScene::startEnding() {
    scheduleUpdate();
    if (heroine_) {
        heroine_->changeEndingCostume();
    }
    controls_ = engine::Layer::create();
    controls_->setName("controls");
    // On the scene the buttons keep their place while this layer rises; the other branch serves a
    // layer started without a parent.
    if (engine::Node* scene = getParent()) {
        scene->addChild(controls_, kControlsZ);
    } else {
        addChild(controls_, kControlsZ);
    }
    StoryScrollLayer::addSkipButton(controls_, [this] {
        // Silent: the effects stay muted until endEnding() restores them.
        UiSupport::playEffect("click.mp3");
        endEnding();
    });
    const float w = UiSupport::winSize().width;
    leftButton_ = addSteeringButton("leftButton", 0.25f * w, true, leftHeld_);
    rightButton_ = addSteeringButton("rightButton", 0.75f * w, false, rightHeld_);
}

// Tests a single point below her position against each label's box, both in this layer's
// coordinates. heroine_ must not be null, since a blow is started on it; update() calls this only
// when she exists. Broken labels are gathered first and removed after the loop, because erasing
// from labels_ inside it would invalidate the iteration.
bool EndingScene::hitLabels(engine::Vec2 heroine, float frameHeight) {
    const engine::Vec2 contact(heroine.x, heroine.y - kContactShare * frameHeight);
    bool hit = false;
    std::vector<engine::Label*> broken;
    for (engine::Label* label : labels_) {
        if (!label->getBoundingBox().containsPoint(contact)) {
            continue;
        }
        // Set before the height and tag tests, so a label holds her up even when she does not
        // attack it.
        hit = true;
        // Low on the screen she rides the label up without attacking it.
        if (heroine.y - kAttackHeightFrames * frameHeight < -getPositionY()) {
            // -getPositionY() is the bottom of the screen in layer coordinates. With the layer
            // raised by 3000 and a 100-high frame, she attacks only from -1400 upward. The search
            // ends here, as `hit` is all the caller still needs.
            break;
        }
        if (label->getTag() <= 0) {
            continue;
        }
        // Requested in every frame of contact, but a hit point is taken only in a frame where
        // attackAnimation() returns true.
        heroine_->startAttackAction(heroine.x);
        if (!heroine_->attackAnimation()) {
            continue;
        }
        // A row label starts at 2: the first blow leaves 1 and makes it blink, the second leaves 0
        // and breaks it.
        label->setTag(label->getTag() - 1);
        if (label->getTag() <= 0) {
            broken.push_back(label);
        } else {
            label->runAction(engine::Blink::create(kBlinkSeconds, 1));
        }
    }
    // Every label broken in this frame leaves the list, not only the last one.
    for (engine::Label* label : broken) {
        // Taken off the list first, because labels_ holds plain pointers and removal from the
        // parent may free the label. find() succeeds, as each broken label came from this list and
        // was gathered once.
        labels_.erase(std::find(labels_.begin(), labels_.end(), label));
        label->removeFromParent();
    }
    return hit;
}

void EndingScene::update(float dt) {
    elapsed_ += dt;
    // The step starts at 1 and grows every 13 s: at 30 s, 30 / 13 + 1 is about 3.3 and gives 3.
    // The rise ends during step 7.
    const int speed = static_cast<int>(elapsed_ / kSpeedStepSeconds + 1.0);
    const float a = UiSupport::layoutFactor();

    if (heroine_) {
        engine::Sprite* sprite = heroine_->getSprite();
        // Without a sprite the height is 0, so the contact point is her position itself and the
        // attack limit is the bottom of the screen.
        const float frameHeight = sprite ? sprite->getContentSize().height : 0.0f;
        const engine::Vec2 current = heroine_->getPosition();
        // Contact is judged where she stood at the start of the frame, before steering and fall
        // are added.
        const bool hit = hitLabels(current, frameHeight);

        // Steering: both held is no input.
        engine::Vec2 next = current;
        float dx = 0.0f;
        if (leftHeld_) {
            dx -= kSteerStep * a;
        }
        if (rightHeld_) {
            dx += kSteerStep * a;
        }
        const float fall = heroine_->getAddMoveY();
        // Standing on a label without steering starts no new action here.
        if (dx == 0.0f) {
            if (!hit) {
                heroine_->startFallAction();
            }
        } else {
            next.x += dx;
            const bool mirrored = heroine_->getFlippedX();
            // True when she faces against the steering: unflipped counts as facing right, flipped
            // as facing left.
            if ((mirrored && dx > 0.0f) || (!mirrored && dx < 0.0f)) {
                heroine_->hitWall();
            }
            heroine_->startMoveAction();
        }
        // On a label she gets no fall, so her place in the layer stays the same and the layer's
        // rise carries her up with the label.
        if (!hit) {
            next.y += fall * a * kFallShare;
        }
        // She counts as moving when steering or fall changed her place. While she rests on a label
        // `next` equals `current`, so the backdrop recycles no tiles in that frame although the
        // roll still rises.
        applyTime(speed, next != current);
        heroine_->setPosition(next);
    } else {
        // Without her the roll keeps its times, but the backdrop tiles are not recycled.
        applyTime(speed, false);
    }
}

void EndingScene::applyTime(int speed, bool heroineMoves) {
    // At 60 frames per second this phase lasts about 5010 frames, which at 0.003 each lifts the
    // layer by some 15 window heights.
    if (elapsed_ <= riseEnd_) {
        // Per frame, not per second: a slow frame rate rises less while the time marks stay.
        setPositionY(getPositionY() + kRiseShare * UiSupport::winSize().height);
        if (heroineMoves && backdrop_) {
            backdrop_->moveBackground(speed);
        }
    } else if (elapsed_ < endTime_) {
        if (controls_) {
            controls_->setVisible(false);
        }
        // A button hidden under a finger may not report the end of its touch, so the flags are
        // cleared here in each frame of this phase; otherwise she could go on walking.
        leftHeld_ = false;
        rightHeld_ = false;
    } else {
        endEnding();
    }
}

void EndingScene::endEnding() {
    // A skip in the frame the time runs out, or a second skip touch, must not end the roll again.
    if (ended_) {
        return;
    }
    ended_ = true;
    // Stops the per-frame update, so elapsed_ no longer advances behind the popups.
    pause();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->setEffectsVolume(soundSetting());
    if (controls_) {
        controls_->setVisible(false);
        for (engine::Node* child : controls_->getChildren()) {
            child->setVisible(false);
        }
    }
    // The overlay holds the popups, and comPopupFeedback() counts its children to find the last
    // answer. Any other child added to it would upset that count.
    overlay_ = engine::LayerColor::create(engine::Color4B{0, 0, 0, kOverlayOpacity});
    overlay_->setName("overlay");
    if (engine::Node* scene = getParent()) {
        scene->addChild(overlay_, kOverlayZ);
    } else {
        addChild(overlay_, kOverlayZ);
    }

    const int world = currentWorld();
    GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_WORLD_CLEAR, engine::formatString("World%d", world).c_str(),
                               ANALYTICS_BUTTON_LABEL_TEXT, ANALYTICS_ITEM_ACTION_NONE);
    showEndPopups(world);
    GameCenter::postAchievement(ACHIEVEMENT_WORLD_CLEAR, 100);
}

void EndingScene::showEndPopups(int world) {
    // From world 3 on there is no next world to announce, so the result opens without a popup.
    if (world >= 3) {
        showResult();
        return;
    }
    const char* unlockKey = world == 1 ? "WORLD2_UNLOCK_MES" : "WORLD3_UNLOCK_MES";
    if (ComPopupLayer* unlock = ComPopupLayer::create(ComPopupType::Unlock, LocalizedString(unlockKey))) {
        unlock->setName("unlockPopup");
        unlock->setDelegate(this);
        overlay_->addChild(unlock, kUnlockPopupZ);
    }
    if (world == 1) {
        if (ComPopupLayer* review =
                ComPopupLayer::create(ComPopupType::Review, LocalizedString("REVIEW_MES"))) {
            review->setName("reviewPopup");
            review->setDelegate(this);
            overlay_->addChild(review, kReviewPopupZ);
        }
    }
    // Audible at the player's setting, because endEnding() restores the effects volume before it
    // calls this method.
    UiSupport::playEffect("level_up.mp3");
}

// Receives the answer of each popup, while that popup is still counted on the overlay. After world
// 1 the first answer finds two children and waits; the second finds one and opens the result.
// After world 2 the single answer is enough.
void EndingScene::comPopupFeedback(bool ok) {
    if (ok) {
        WebLauncherManager::show(WEB_LAUNCHER_STORE);
    }
    // The answering dialog is still on the overlay: the last one leads to the result.
    if (overlay_ && overlay_->getChildrenCount() <= 1) {
        showResult();
    }
}

void EndingScene::showResult() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    const RunResultValues& v = values_;
    // The result scene is built before the switch, while values_ still exists. Nothing should use
    // this layer afterwards, since it goes with the replaced scene.
    engine::Director::getInstance()->replaceScene(ResultScene::createScene(
        v.rateBefore, v.rateAfter, v.skillIds, v.arts, v.protectors, v.money, v.ooparts));
}

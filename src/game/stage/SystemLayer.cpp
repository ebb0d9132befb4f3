/*
 * Runs the stage's HUD: gauges, skill buttons, the list of running skills, queued messages and the
 * overlays that pause the game. A started skill becomes a row in skillRows_, which the table reads
 * through this layer, so a change in the number of rows needs a reload. updateSkillDuration moves
 * the rows on, frees their buttons and tells the delegate which effects have ended. Messages wait
 * in a queue until updateMesWindow. The pause menu and the tutorial share one engine pause, which
 * is lifted only when neither is open.
 */
#include "game/stage/SystemLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/RotateBy.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/Spawn.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/app/GameApplication.h"
#include "game/app/TZButton.h"
#include "game/app/TZMathUtils.h"
#include "game/app/UiSupport.h"
#include "game/stage/PauseLayer.h"
#include "game/stage/SystemLayerDelegate.h"
#include "game/stage/actors/CompleteBox.h"
#include "game/stage/actors/OxygenGauge.h"
#include "game/stage/actors/SkillObject.h"
#include "game/talk/MessageAdvanceData.h"
#include "game/talk/TalkLayerStage.h"
#include "game/talk/TutorialLayer.h"

#include <algorithm>

namespace {

/// Depths on the HUD.
constexpr int kBoxZ = 2;
constexpr int kOverlayZ = 180;
/// Tag of the delayed rate's action on the box meter.
constexpr int kDelayedRateTag = 77;
constexpr int kSparkleCount = 6;
constexpr float kSparkleSeconds = 0.5f;
constexpr float kSparkleSpinSeconds = 0.05f;

const char* const kButtonNames[] = {"skill_left", "skill_right", "skill_center"};

/// Shares of the window where the skill buttons stand: x per button, y for all.
constexpr float kThreeButtonX[] = {0.16f, 0.84f, 0.5f};
constexpr float kTwoButtonX[] = {0.25f, 0.75f};
constexpr float kButtonYShare = 1.0f / 5.0f;
/// From the world after this one on the HUD shows the centre button.
constexpr int kLastTwoButtonWorld = 2;

/// A running row's cell: its height in box meter heights, its picture's scale, the timer's look.
constexpr float kCellHeightShare = 1.5f;
constexpr float kRowPictureScale = 1.5f;
constexpr uint8_t kTimerOpacity = 180;
const engine::Color4F kTimerGrey{0.65f, 0.65f, 0.65f, 1.0f};
constexpr const char* kRowBackgroundFrame = "skill_duration_background.png";
constexpr const char* kDoorKeyFrame = "door_key.png";

/// The skills whose effect the stage switches off when their time is up.
bool endsByTime(int skillId) {
    // Ids outside this list, such as 21 or 60, still lose their row and get their button back, but
    // the delegate is not told.
    switch (skillId) {
    case 4:
    case 11:
    case 12:
    case 20:
    case 30:
    case 50:
        return true;
    default:
        return false;
    }
}

/// A sheet frame, or the engine's placeholder for a missing one.
engine::Sprite* frameOrPlaceholder(const std::string& name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : engine::Sprite::create();
}

/// The start points of the six sparkles around (cx, cy), per pattern, as offsets in box sizes:
/// {x share numerator sign, divisor} pairs flattened to factors of (bw, bh).
struct SparkleOffset {
    float x; ///< times bw
    float y; ///< times bh
};
constexpr SparkleOffset kSparklePoints[3][kSparkleCount] = {
    {{0, 0},
     {1 / 2.0f, 0},
     {1 / 2.0f, 1 / 3.0f},
     {-1 / 3.0f, 1 / 2.0f},
     {1 / 2.5f, -1 / 2.5f},
     {-1 / 4.0f, -1 / 2.0f}},
    {{0, 0},
     {1 / 3.5f, 0},
     {0, 1 / 2.5f},
     {-1 / 2.5f, 1 / 4.0f},
     {1 / 3.0f, -1 / 2.5f},
     {-1 / 2.0f, -1 / 4.0f}},
    {{0, 0},
     {1 / 3.0f, 0},
     {0, 1 / 3.0f},
     {-1 / 4.0f, 1 / 2.5f},
     {1 / 4.0f, -1 / 3.5f},
     {-1 / 3.0f, 1 / 2.0f}},
};

// The music setting is used directly as a volume. With no application object it counts as full
// volume.
float musicSetting() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getIsMusic() : 1.0f;
}

/// The height of a picture, measured without showing it (the placeholder's for a missing one).
engine::Size pictureSize(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    // With no sprite at all a size of 1 by 1 keeps the layout sums going.
    return sprite ? sprite->getContentSize() : engine::Size{1, 1};
}

} // namespace

SystemLayer* SystemLayer::create() {
    auto* layer = new SystemLayer();
    return engine::finishCreate(layer, layer->init());
}

bool SystemLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The order matters. The gauges set the bar width and the box, the skill side takes its cell
    // size from that box, and the message manager needs both the HP bar's place and the cell size.
    // The pause button, created with the gauges, is placed last against the finished HP frame.
    buildGauges();
    buildSkillSide();
    float meterHeight = hpMeter_ ? hpMeter_->getContentSize().height : 1.0f;
    float meterY = hpMeter_ ? hpMeter_->getPositionY() : 0.0f;
    // Dividing the cell height by its share gives back the box height: a box 40 high makes cells
    // of 60, and 40 is passed on here.
    messageManager_ = MessageManager::create(meterY - 2 * meterHeight, cellSize_.height / kCellHeightShare);
    if (messageManager_) {
        addChild(messageManager_);
    }
    buildOverlays();
    buildPauseAndLevel();
    return true;
}

// Adds an outlined HUD text, with the scaled font size cut to a whole number. It is anchored at
// its left middle, so a caller can set the value right behind a caption by adding the caption's
// width to its x. Returns null if the label can't be made.
engine::Label* SystemLayer::addLabel(const std::string& text, float fontSize, engine::Vec2 position) {
    float adj = UiSupport::layoutFactor();
    engine::Label* label =
        engine::Label::createWithTTF(text, UiSupport::kFont, static_cast<float>(int(fontSize * adj)));
    if (!label) {
        return nullptr;
    }
    label->setAnchorPoint({0.0f, 0.5f});
    label->enableOutline({0, 0, 0, 255}, int(2 * adj));
    label->setPosition(position);
    addChild(label);
    return label;
}

void SystemLayer::buildGauges() {
    engine::Size win = UiSupport::winSize();
    float adj = UiSupport::layoutFactor();
    // The pause button and the level line are placed last but measured first.
    pauseButton_ = engine::Button::create("btn_pase.png", "btn_pase_selected.png");
    float pauseWidth = pauseButton_ ? pauseButton_->getContentSize().width : 0;
    // With a window 640 wide and a pause button of 80, the bars are 440 wide and leave 100 on
    // either side.
    gaugeWidth_ = win.width - 2.5f * pauseWidth;
    // This label is measured and not added to the layer; its height keeps the bars below the level
    // line.
    engine::Label* probe =
        engine::Label::createWithTTF("Lv ", UiSupport::kFont, static_cast<float>(int(28 * adj)));
    float levelHeight = probe ? probe->getContentSize().height : 0;

    float frameHeight = pictureSize("hitpoint_gauge_frame.png").height;
    engine::Vec2 hpAt{(win.width - gaugeWidth_) / 2, win.height - 20 * adj - levelHeight};
    float exMeterHeight = pictureSize("fennaru_gauge_meter.png").height;
    engine::Vec2 exAt{hpAt.x, hpAt.y - frameHeight / 2 - exMeterHeight / 2};
    // Adds a stretched bar of full gauge width that keeps its picture's height. The anchor at the
    // left middle makes a meter shrink towards its left end when updateHp or updateEx narrows it.
    // Returns null if the picture can't be loaded.
    auto addBar = [this, adj](const char* file, engine::Rect insets, engine::Vec2 at) {
        engine::Scale9Sprite* bar =
            engine::Scale9Sprite::create(file, {insets.origin.x * adj, insets.origin.y * adj,
                                                insets.size.width * adj, insets.size.height * adj});
        if (bar) {
            bar->setAnchorPoint({0.0f, 0.5f});
            bar->setContentSize({gaugeWidth_, bar->getContentSize().height});
            bar->setPosition(at);
            addChild(bar);
        }
        return bar;
    };
    // Each frame goes in before its meter, and the texts after both, so that the later ones are
    // drawn on top.
    hpFrame_ = addBar("hitpoint_gauge_frame.png", {6, 6, 20, 20}, hpAt);
    hpMeter_ = addBar("hitpoint_gauge_meter.png", {5, 5, 1, 20}, hpAt);
    if (engine::Label* hp = addLabel("HP  ", 20, {hpAt.x + 10 * adj, hpAt.y})) {
        hpValue_ = addLabel("", 20, {hp->getPositionX() + hp->getContentSize().width, hpAt.y});
    }
    addBar("hitpoint_gauge_frame.png", {6, 6, 20, 20}, exAt);
    exMeter_ = addBar("hitpoint_gauge_meter.png", {5, 5, 1, 20}, exAt);
    if (exMeter_) {
        exMeter_->setColor(kExColour);
    }
    if (engine::Label* ex = addLabel("EX  ", 20, {exAt.x + 10 * adj, exAt.y})) {
        exValue_ = addLabel("", 20, {ex->getPositionX() + ex->getContentSize().width, exAt.y});
    }

    engine::Size pauseSize = pauseButton_ ? pauseButton_->getContentSize() : engine::Size{};
    // The same point that buildPauseAndLevel later gives the pause button, worked out here because
    // the oxygen gauge hangs below it.
    engine::Vec2 pauseAt{hpAt.x / 2, win.height - pauseSize.height / 2};
    oxygenGauge_ = OxygenGauge::create();
    if (oxygenGauge_) {
        oxygenGauge_->setAnchorPoint({0.5f, 1.0f});
        oxygenGauge_->setPosition({pauseAt.x, pauseAt.y - pauseSize.height});
        addChild(oxygenGauge_);
    }
    completeBox_ = CompleteBox::create(COMPLETE_BOX_TYPE_NORMAL);
    engine::Size box = completeBox_ ? completeBox_->getNodeSize() : engine::Size{1, 1};
    if (completeBox_) {
        completeBox_->setPosition({win.width - 2 * box.width / 3, hpAt.y - box.height / 2});
        addChild(completeBox_, kBoxZ);
    }
}

void SystemLayer::buildSkillSide() {
    engine::Size win = UiSupport::winSize();
    // Pointers to the three members let one loop fill them, in the same order as kButtonNames. The
    // buttons stay hidden until showSkillButtons.
    SkillObject** slots[] = {&leftSkill_, &rightSkill_, &centerSkill_};
    for (int i = 0; i < 3; ++i) {
        *slots[i] = SkillObject::create();
        (*slots[i])->setName(kButtonNames[i]);
        (*slots[i])->setVisible(false);
        addChild(*slots[i]);
    }
    engine::Size box = completeBox_ ? completeBox_->getNodeSize() : engine::Size{1, 1};
    engine::Vec2 boxAt = completeBox_ ? completeBox_->getPosition() : engine::Vec2{win.width, win.height};
    // This has to be set before the table is created: the layer is the table's data source and
    // answers its size questions with this value.
    cellSize_ = {box.width, kCellHeightShare * box.height};
    float tableHeight = 2 * (win.height / 3);
    skillTable_ = engine::TableView::create(this, {box.width, tableHeight});
    skillTable_->setDirection(engine::ScrollView::Direction::VERTICAL);
    skillTable_->setTouchEnabled(false);
    skillTable_->setDelegate(this);
    skillTable_->setName("skill_table");
    // The table's upper edge lies at the box's y and it reaches down two thirds of the window, so
    // in a window 960 high it is 640 tall.
    skillTable_->setPosition({boxAt.x - box.width / 2, boxAt.y - tableHeight});
    addChild(skillTable_);
    skillTable_->reloadData();
}

void SystemLayer::buildOverlays() {
    // In this order: the tutorial window lies over the pause menu.
    pauseLayer_ = PauseLayer::create();
    if (pauseLayer_) {
        pauseLayer_->setDelegate(this);
        addChild(pauseLayer_, kOverlayZ);
    }
    tutorial_ = TutorialLayer::create();
    if (tutorial_) {
        tutorial_->setDelegate(this);
        addChild(tutorial_, kOverlayZ);
    }
    talkStage_ = TalkLayerStage::create();
    if (talkStage_) {
        addChild(talkStage_, kOverlayZ);
    }
}

void SystemLayer::buildPauseAndLevel() {
    engine::Size win = UiSupport::winSize();
    float adj = UiSupport::layoutFactor();
    // The HP frame's left edge is the width of the side margin. If the frame is missing, the same
    // value is worked out from the gauge width.
    float frameX = hpFrame_ ? hpFrame_->getPositionX() : (win.width - gaugeWidth_) / 2;
    if (pauseButton_) {
        pauseButton_->setPosition({frameX / 2, win.height - pauseButton_->getContentSize().height / 2});
        pauseButton_->setName("pause_button");
        addChild(pauseButton_);
        UiSupport::onRelease(pauseButton_, [this] {
            UiSupport::playEffect("click.mp3");
            pauseGame(true);
        });
    }
    if (engine::Label* lv = addLabel("Lv ", 28, {frameX, win.height - 20 * adj})) {
        levelValue_ = addLabel("", 28, {frameX + lv->getContentSize().width, win.height - 20 * adj});
    }
}

// Brings the HUD to a running state with no overlay open, whatever was open when the layer was
// last left.
void SystemLayer::onEnter() {
    engine::Layer::onEnter();
    // The overlays ask for a resume as they enter; the net effect is built here explicitly.
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(musicSetting());
    pauseMenuShown_ = false;
    tutorialShown_ = false;
    pausePending_ = false;
    // A pause posted before this point carries an older ticket and so will not take hold.
    ++pauseTicket_;
    engine::Director::getInstance()->resume();
    if (pauseLayer_) {
        pauseLayer_->setLayerTouchEnable(false);
        pauseLayer_->setVisible(false);
    }
    if (tutorial_) {
        tutorial_->setLayerTouchEnable(false);
        tutorial_->setVisible(false);
    }
    if (talkStage_) {
        talkStage_->setLayerTouchEnable(false);
        talkStage_->setVisible(false);
    }
}

void SystemLayer::updateLevel(int level) {
    level_ = level;
    if (levelValue_) {
        levelValue_->setString(engine::formatString("%d", level));
    }
}

// Stores and shows the hit points. At zero or less, or with no maximum, the meter is hidden and
// stays so even if later calls bring hit points back, until ableHpMeter is called. The text is
// still updated meanwhile.
void SystemLayer::updateHp(int maxHp, int hp) {
    maxHp_ = maxHp;
    hp_ = hp;
    if (hpValue_) {
        hpValue_->setString(engine::formatString("%d ／ %d", hp, maxHp));
    }
    if (!hpMeter_) {
        return;
    }
    if (hp <= 0 || maxHp <= 0) {
        hpMeterDisabled_ = true;
        hpMeter_->setVisible(false);
        return;
    }
    if (hpMeterDisabled_) {
        return;
    }
    // 150 of 200 gives three quarters of the gauge width; hit points above the maximum stop at the
    // full width.
    float ratio = std::min(1.0f, static_cast<float>(hp) / static_cast<float>(maxHp));
    hpMeter_->setContentSize({gaugeWidth_ * ratio, hpMeter_->getContentSize().height});
    // Integers, so that exactly a fifth is red.
    hpMeter_->setColor(5 * static_cast<long>(hp) <= static_cast<long>(maxHp) ? kHpLowColour : kHpColour);
}

// Ends the hidden state that updateHp enters at zero. The flag must be cleared before updateHp is
// called again, or that call would return before setting width and colour.
void SystemLayer::ableHpMeter() {
    hpMeterDisabled_ = false;
    if (hpMeter_) {
        hpMeter_->setVisible(true);
    }
    if (maxHp_ > 0 && hp_ > 0) {
        updateHp(maxHp_, hp_);
    }
}

void SystemLayer::updateEx(int nextExp, int exp, int level) {
    nextExp_ = nextExp;
    exp_ = exp;
    level_ = level;
    int num = exp;
    int den = nextExp;
    // Above level 1 the bar shows progress within the level, so the value of getNextExp(level) is
    // taken off both figures. With 150 points, a next mark of 300 and a base of 100, it reads 50
    // of 200 and fills a quarter.
    if (level > 1) {
        int base = TZMathUtils::getNextExp(level);
        num = exp - base;
        den = nextExp - base;
    }
    if (exValue_) {
        exValue_->setString(engine::formatString("%d ／ %d", num, den));
    }
    if (!exMeter_) {
        return;
    }
    // Zero progress hides the meter instead of giving it zero width. A zero span leaves the width
    // as it was, which avoids a division by zero.
    exMeter_->setVisible(num != 0);
    if (num != 0 && den != 0) {
        float ratio = std::clamp(static_cast<float>(num) / static_cast<float>(den), 0.0f, 1.0f);
        exMeter_->setContentSize({gaugeWidth_ * ratio, exMeter_->getContentSize().height});
    }
}

// Passes the completion rate to the box, at once or after a wait. Without a box the rate is only
// recorded. An immediate rate does not cancel a delayed one that is still waiting, so the delayed
// one is applied later on.
void SystemLayer::updateCompRate(float rate, bool delayed) {
    if (!completeBox_) {
        compRates_.push_back(rate);
        return;
    }
    if (!delayed) {
        applyCompRate(rate);
        return;
    }
    // A second delayed rate within the wait replaces the first.
    completeBox_->stopActionByTag(kDelayedRateTag);
    engine::Action* wait =
        engine::Sequence::create({engine::DelayTime::create(kDelayedRateSeconds),
                                  engine::CallFunc::create([this, rate] { applyCompRate(rate); })});
    // The tag is what lets the next delayed call find this wait and stop it.
    wait->setTag(kDelayedRateTag);
    completeBox_->runAction(wait);
}

void SystemLayer::applyCompRate(float rate) {
    compRates_.push_back(rate);
    if (completeBox_) {
        completeBox_->updateCompRate(rate);
    }
}

// Sends six sparkles from around the window's centre to the completion box. Each one spins and
// shrinks on its way and is removed on arrival.
void SystemLayer::showBoxEffect() {
    ++boxEffects_;
    engine::Size win = UiSupport::winSize();
    engine::Size box = completeBox_ ? completeBox_->getNodeSize() : engine::Size{1, 1};
    engine::Vec2 boxAt = completeBox_ ? completeBox_->getPosition() : engine::Vec2{win.width, win.height};
    engine::Vec2 target{boxAt.x, boxAt.y + box.height / 2};
    // The seed is the clock's second, so two effects within the same second use the same pattern
    // and the same sizes.
    sparkleRandom_.seed(engine::Clock::getInstance()->unixSeconds());
    int pattern = static_cast<int>(sparkleRandom_.next() % 3);
    for (int i = 0; i < kSparkleCount; ++i) {
        engine::Sprite* sparkle = engine::Sprite::create("ligh_effect.png");
        // Gives a scale from 1.1 to 1.5; a remainder of 2 makes 1.3. It is drawn before the null
        // check, so a missing picture doesn't shift the random numbers of the sparkles after it.
        float scale = 1.0f + static_cast<float>((sparkleRandom_.next() % 5) + 1) / 10.0f;
        if (!sparkle) {
            continue;
        }
        const SparkleOffset& offset = kSparklePoints[pattern][i];
        UiSupport::useNearestFilter(sparkle);
        sparkle->setName("box_sparkle");
        // Offsets are in box sizes: in the first pattern the second point, with x 0.5 and y 0,
        // lies half a box width to the right of the centre.
        sparkle->setPosition({win.width / 2 + offset.x * box.width, win.height / 2 + offset.y * box.height});
        sparkle->setScale(scale);
        // The starting angles run from 360 down to 60 degrees in steps of 60.
        sparkle->setRotation(static_cast<float>((6 - i) * 60));
        addChild(sparkle);
        sparkle->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSparkleSpinSeconds, 180)));
        sparkle->runAction(engine::RepeatForever::create(engine::ScaleTo::create(kSparkleSeconds, 0)));
        sparkle->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kSparkleSeconds, target),
             engine::CallFunc::create([this, sparkle] { removeBoxEffect(sparkle); })}));
    }
}

void SystemLayer::removeBoxEffect(engine::Node* sparkle) {
    // The cleanup matters here, as the spin and the scaling repeat for ever and would not end by
    // themselves.
    sparkle->removeFromParentAndCleanup(true);
}

// Moves the gauge on by one update and returns its answer, or false when there is no gauge. The
// call is counted in either case.
bool SystemLayer::updateOxygenGauge(bool inWater) {
    ++oxygenUpdates_;
    return oxygenGauge_ && oxygenGauge_->update(inWater);
}

// Refills the gauge and then runs one normal update at once, whose result is not used.
void SystemLayer::restoreOxygenGauge(bool inWater) {
    if (oxygenGauge_) {
        oxygenGauge_->restore();
    }
    updateOxygenGauge(inWater);
}

// Queues a message in two forms: a plain record, and the object that the message manager takes.
// Nothing is shown until updateMesWindow. The three lists are passed on as they come, without
// comparing their lengths.
void SystemLayer::showMesWindow(const std::vector<int>& types, const std::vector<std::string>& files,
                                const std::vector<std::string>& texts) {
    queuedMessages_.push_back({types, files, texts});
    engine::RefPtr<MessageAdvanceData> message(MessageAdvanceData::create());
    std::vector<FileLoadType> loadTypes;
    for (int type : types) {
        loadTypes.push_back(static_cast<FileLoadType>(type));
    }
    message->setFileLoadTypes(loadTypes);
    message->setFileNames(files);
    message->setMessages(texts);
    messageQueue_.push_back(message);
}

// Moves the waiting records to the shown list and hands over the message objects in one go. Both
// queues are empty afterwards, so no message is handed over twice. The manager is called even when
// nothing waits.
void SystemLayer::updateMesWindow() {
    ++mesWindowUpdates_;
    shownMessages_.insert(shownMessages_.end(), queuedMessages_.begin(), queuedMessages_.end());
    queuedMessages_.clear();
    if (messageManager_) {
        messageManager_->showWindow(messageQueue_);
    }
    messageQueue_.clear();
}

// Switches the pause button off, despite its name; ablePauseButton switches it on again.
void SystemLayer::enablePauseButton() {
    pauseButtonEnabled_ = false;
    if (pauseButton_) {
        pauseButton_->setEnabled(false);
    }
}

void SystemLayer::ablePauseButton() {
    pauseButtonEnabled_ = true;
    if (pauseButton_) {
        pauseButton_->setEnabled(true);
    }
}

// Asks for an engine pause that takes effect when the posted task runs, not during this call. If
// the engine is paused or a pause is already on its way, nothing is added.
void SystemLayer::postPause() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isPaused() || pausePending_) {
        return;
    }
    pausePending_ = true;
    // The task keeps its own copy of the number. If it was posted with 5 and a resume has since
    // made it 6, the two differ and the task does nothing.
    unsigned ticket = ++pauseTicket_;
    director->postTask(this, [this, ticket] {
        // A resume since the post moved the ticket on: this pause is void.
        if (pausePending_ && ticket == pauseTicket_) {
            pausePending_ = false;
            engine::Director::getInstance()->pause();
        }
    });
}

bool SystemLayer::isPausingOverlayOpen() const {
    return pauseMenuShown_ || tutorialShown_;
}

// Lifts the pause only when neither the menu nor the tutorial is open, so closing one leaves the
// game paused for the other. A caller must clear its own flag first, or this returns without
// resuming.
void SystemLayer::resumeEngine() {
    if (isPausingOverlayOpen()) {
        return;
    }
    pausePending_ = false;
    ++pauseTicket_;
    engine::Director::getInstance()->resume();
}

void SystemLayer::pauseGame(bool on) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (on) {
        // Read before postPause, which changes the answer. When a tutorial already holds the
        // pause, the menu opens without posting another and without touching the volume.
        bool alreadyPaused = engine::Director::getInstance()->isPaused() || pausePending_;
        if (!alreadyPaused) {
            // With music switched off the volume is left at zero, as the paused volume could
            // otherwise make it audible.
            if (musicSetting() != 0.0f) {
                audio->setBackgroundMusicVolume(kPausedMusicVolume);
            }
            postPause();
        }
        pauseMenuShown_ = true;
        if (pauseLayer_) {
            pauseLayer_->show();
        }
        return;
    }
    audio->setBackgroundMusicVolume(musicSetting());
    // The flag has to go before resumeEngine, which would still count the menu as open. The volume
    // comes back even when a tutorial keeps the engine paused.
    pauseMenuShown_ = false;
    resumeEngine();
    if (pauseLayer_) {
        pauseLayer_->dismiss();
    }
}

// Opens or closes the tutorial window together with its hold on the engine pause. Unlike pauseGame
// it leaves the music volume alone. The text is stored on closing too, so resumeTutorial empties
// it.
void SystemLayer::pauseGameTutorial(bool on, const std::string& text) {
    tutorialText_ = text;
    if (on) {
        postPause();
        tutorialShown_ = true;
        if (tutorial_) {
            tutorial_->setMsg(text);
            tutorial_->show();
        }
        return;
    }
    tutorialShown_ = false;
    resumeEngine();
    // A close request can come while the window is hidden, and then there is nothing to dismiss.
    if (tutorial_ && tutorial_->isVisible()) {
        tutorial_->dismiss();
    }
}

void SystemLayer::resumeTutorial() {
    pauseGameTutorial(false, "");
}

// Talk has no flag among the pausing overlays, so none is cleared here; the engine stays paused if
// the menu or the tutorial is open.
void SystemLayer::resumeTalk() {
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(musicSetting());
    resumeEngine();
    if (talkStage_) {
        talkStage_->dismiss();
    }
}

void SystemLayer::preRetry() {
    if (delegate_) {
        delegate_->preRetry();
    }
}

void SystemLayer::retire() {
    if (delegate_) {
        delegate_->retire();
    }
}

// An unknown position falls back to the left button, so callers can use the result without a check
// once the buttons are built.
SkillObject* SystemLayer::getSkillObject(int position) const {
    switch (position) {
    case SKILL_POSITION_RIGHT:
        return rightSkill_;
    case SKILL_POSITION_CENTER:
        return centerSkill_;
    default:
        return leftSkill_;
    }
}

// The strict form of getSkillObject: a position that belongs to no button gives null instead of
// the left one, so removing such a row can't unlock a button by mistake.
SkillObject* SystemLayer::unlockTargetAt(int position) const {
    bool named = position >= SKILL_POSITION_LEFT && position <= SKILL_POSITION_CENTER;
    return named ? getSkillObject(position) : nullptr;
}

void SystemLayer::setup(int leftSkillId, int rightSkillId, int centerSkillId) {
    engine::Size win = UiSupport::winSize();
    GameApplication* app = GameApplication::getInstance();
    // World 3 and later use three buttons. Without an application object the layout has two, and
    // the centre button is given its skill but no position.
    bool three = app && app->getCurrentChallengeStageInfo().worldId > kLastTwoButtonWorld;
    float y = win.height * kButtonYShare;
    if (three) {
        leftSkill_->setPosition({kThreeButtonX[0] * win.width, y});
        rightSkill_->setPosition({kThreeButtonX[1] * win.width, y});
        centerSkill_->setPosition({kThreeButtonX[2] * win.width, y});
    } else {
        leftSkill_->setPosition({kTwoButtonX[0] * win.width, y});
        rightSkill_->setPosition({kTwoButtonX[1] * win.width, y});
    }
    leftSkill_->setup(three, leftSkillId);
    rightSkill_->setup(three, rightSkillId);
    centerSkill_->setup(three, centerSkillId);
    for (SkillObject* button : {leftSkill_, rightSkill_, centerSkill_}) {
        // Both flags are true, the same values that updateSkillDuration passes for a skill whose
        // time and margin are over.
        button->updateButton(true, true);
    }
}

void SystemLayer::showSkillButtons() {
    for (SkillObject* button : {leftSkill_, rightSkill_, centerSkill_}) {
        button->setVisible(true);
    }
}

void SystemLayer::hideSkillButtons() {
    for (SkillObject* button : {leftSkill_, rightSkill_, centerSkill_}) {
        button->setVisible(false);
    }
}

engine::Node* SystemLayer::getSkillButton(int position) const {
    return getSkillObject(position)->getButton();
}

bool SystemLayer::isUseLeftSkill() {
    return leftSkill_->isUseSkill();
}

bool SystemLayer::isUseRightSkill() {
    return rightSkill_->isUseSkill();
}

bool SystemLayer::isUseCenterSkill() {
    return centerSkill_->isUseSkill();
}

int SystemLayer::getSkillId(int position) const {
    return getSkillObject(position)->getSkillId();
}

bool SystemLayer::getIsLock(int position) const {
    return getSkillObject(position)->getIsLock();
}

void SystemLayer::lockSkillButton(int position) {
    getSkillObject(position)->lockButton();
}

bool SystemLayer::getIsCancel(int position) const {
    return getSkillObject(position)->getIsCancel();
}

// The list takes a counted reference to the row, and the reload makes the table ask for the new
// number of cells.
void SystemLayer::appendSkillRow(SkillResultData* row) {
    skillRows_.emplace_back(row);
    skillTable_->reloadData();
}

// Opens a row for the button's skill, starting at zero with the button's own time and margin. It
// does not look for a row of the same skill, so callers choose between this and
// extensionSkillDuration first.
void SystemLayer::showSkillDuration(int position) {
    SkillObject* button = getSkillObject(position);
    SkillResultData* row = SkillResultData::create();
    row->setSkillId(button->getSkillId());
    row->setSkillFileName(button->getFileName());
    row->setSkillPos(static_cast<SkillPosition>(position));
    row->setCurrentDurationFps(0);
    row->setMaxDurationFps(button->getMaxDurationFps());
    row->setMarginFps(button->getMarginFps());
    row->setIsView(true);
    appendSkillRow(row);
}

void SystemLayer::showOtherSkillDuration(int type) {
    if (type != kSkillOtherDoorKey) {
        return;
    }
    // Untimed (no duration, no margin): it stays until the door takes the key.
    SkillResultData* row = SkillResultData::create();
    row->setSkillId(kSkillOtherDoorKey);
    row->setSkillFileName(kDoorKeyFrame);
    row->setSkillPos(static_cast<SkillPosition>(0));
    row->setLoadType(SKILL_LOAD_TYPE_FRAME);
    row->setIsView(true);
    appendSkillRow(row);
}

// Finds the first row with this skill id, or the end of the list. The iterator is only good until
// rows are added or removed.
SystemLayer::SkillRows::iterator SystemLayer::findSkillRow(int skillId) {
    return std::find_if(
        skillRows_.begin(), skillRows_.end(),
        [skillId](const engine::RefPtr<SkillResultData>& row) { return row->getSkillId() == skillId; });
}

bool SystemLayer::hasSkillDuration(int skillId) const {
    return std::any_of(
        skillRows_.begin(), skillRows_.end(),
        [skillId](const engine::RefPtr<SkillResultData>& row) { return row->getSkillId() == skillId; });
}

// Starts a running row again from zero. The table isn't touched: the timer picture follows at the
// next updateSkillDuration.
void SystemLayer::extensionSkillDuration(int skillId) {
    auto row = findSkillRow(skillId);
    if (row != skillRows_.end()) {
        (*row)->setCurrentDurationFps(0);
    }
}

void SystemLayer::removeSkillDuration(int skillId) {
    auto row = findSkillRow(skillId);
    if (row == skillRows_.end()) {
        return;
    }
    // The button is looked up while the row still exists, because erasing it makes the iterator
    // invalid and may free the row.
    if (SkillObject* button = unlockTargetAt((*row)->getSkillPos())) {
        button->unlockButton();
    }
    skillRows_.erase(row);
    skillTable_->reloadData();
}

// Advances each timed row through two stages. When its time is up, the effect is ended and the
// cell hidden; once the margin has passed as well, the button is unlocked and the row dropped.
// Rows that end are collected and erased together after the loop.
void SystemLayer::updateSkillDuration() {
    // The stage may open or close rows from removeSkillInvoke: visit a copy, remove by identity.
    const SkillRows visit = skillRows_;
    std::vector<SkillResultData*> ended;
    for (size_t i = 0; i < visit.size(); ++i) {
        SkillResultData* row = visit[i].get();
        // Rows with neither time nor margin, such as the door key, are passed over and stay until
        // removed by id.
        if (row->getMaxDurationFps() == 0 && row->getMarginFps() == 0) {
            continue;
        }
        bool finished = row->isFinishProgress();
        bool marginOver = row->isMarginProgress();
        SkillObject* button = getSkillObject(row->getSkillPos());
        button->updateButton(finished, marginOver);
        if (!finished) {
            // The table may have no cell for this index, in which case just the picture is skipped
            // and the row counts on.
            engine::TableViewCell* cell = skillTable_->cellAtIndex(static_cast<int>(i));
            if (auto* timer = cell ? static_cast<engine::ProgressTimer*>(cell->getChildByTag(kSkillTimerTag))
                                   : nullptr) {
                // 45 of 180 frames gives 25 percent.
                timer->setPercentage(static_cast<float>(row->getCurrentDurationFps()) /
                                     static_cast<float>(row->getMaxDurationFps()) * 100.0f);
            }
            continue;
        }
        // Reached only after the skill's time is up, so a margin reported as over while the skill
        // still runs does not free the button.
        if (marginOver) {
            button->unlockButton();
            ended.push_back(row);
        }
        // This is repeated on each update between the end of the time and the end of the margin,
        // not sent once.
        if (endsByTime(row->getSkillId()) && delegate_) {
            delegate_->removeSkillInvoke(row->getSkillId());
        }
        if (row->getIsView()) {
            // Hidden in place: the rows below keep theirs until the margin has passed.
            row->setIsView(false);
            skillTable_->updateCellAtIndex(static_cast<int>(i));
        }
    }
    if (ended.empty()) {
        return;
    }
    // Rows are matched by address, not by index or skill id, so a row the delegate has just opened
    // for the same skill is kept.
    skillRows_.erase(std::remove_if(skillRows_.begin(), skillRows_.end(),
                                    [&ended](const engine::RefPtr<SkillResultData>& row) {
                                        return std::find(ended.begin(), ended.end(), row.get()) !=
                                               ended.end();
                                    }),
                     skillRows_.end());
    skillTable_->reloadData();
}

engine::Size SystemLayer::tableCellSizeForIndex(engine::TableView* table, int idx) {
    (void)idx;
    return cellSizeForTable(table);
}

engine::Size SystemLayer::cellSizeForTable(engine::TableView* table) {
    (void)table;
    return cellSize_;
}

int SystemLayer::numberOfCellsInTableView(engine::TableView* table) {
    (void)table;
    return static_cast<int>(skillRows_.size());
}

// Draws the grey square once and returns the same texture from then on; `size` counts only in the
// call that creates it. If drawing can't be set up, null is returned and nothing is stored, so the
// next call tries again.
engine::Texture* SystemLayer::timerTexture(engine::Size size) {
    if (timerTexture_) {
        return timerTexture_.get();
    }
    engine::RenderTexture* target = engine::RenderTexture::create(size.width, size.height);
    engine::DrawNode* square = engine::DrawNode::create();
    if (!target || !square) {
        return nullptr;
    }
    const engine::Vec2 corners[] = {{0, 0}, {0, size.height}, {size.width, size.height}, {size.width, 0}};
    square->drawPolygon(corners, 4, kTimerGrey, 0.0f, kTimerGrey);
    target->begin();
    target->visitNode(square);
    target->end();
    timerTexture_ = target->getTexture();
    return timerTexture_.get();
}

// Builds the cell for one row: background, skill picture and a radial timer on top. An index
// outside the list gives an empty cell, not null.
engine::TableViewCell* SystemLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    (void)table;
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (idx < 0 || idx >= static_cast<int>(skillRows_.size())) {
        return cell;
    }
    const SkillResultData* row = skillRows_[static_cast<size_t>(idx)].get();
    engine::Node* holder = engine::Node::create();
    // A third of the cell height is half a box height: with a box of 40 the cell is 60 and the
    // centre lies at 20, which leaves the upper 20 as a gap between rows.
    holder->setPosition({cellSize_.width / 2, cellSize_.height / 3});
    cell->addChild(holder);

    engine::Sprite* background = frameOrPlaceholder(kRowBackgroundFrame);
    UiSupport::useNearestFilter(background);
    holder->addChild(background);
    // A missing sheet frame is replaced by the placeholder, while a missing file leaves the
    // background without a picture.
    engine::Sprite* picture = row->getLoadType() == SKILL_LOAD_TYPE_FRAME
                                  ? frameOrPlaceholder(row->getSkillFileName())
                                  : engine::Sprite::create(row->getSkillFileName());
    if (picture) {
        UiSupport::useNearestFilter(picture);
        picture->setScale(kRowPictureScale);
        holder->addChild(picture);
    }

    engine::Size square{static_cast<float>(int(background->getContentSize().width)),
                        static_cast<float>(int(background->getContentSize().height))};
    // A background without any area can't give a timer texture, so such a cell has no timer.
    engine::Texture* grey = square.width > 0 && square.height > 0 ? timerTexture(square) : nullptr;
    if (grey) {
        engine::Sprite* cover = engine::Sprite::createWithTexture(grey);
        cover->setOpacity(kTimerOpacity);
        engine::ProgressTimer* timer = engine::ProgressTimer::create(cover);
        timer->setType(engine::ProgressTimer::Type::Radial);
        timer->setReverseDirection(true);
        // A rebuilt cell starts with an empty timer, even for a skill halfway through, until the
        // next updateSkillDuration sets its share.
        timer->setPercentage(0);
        timer->setPosition(holder->getPosition());
        // The timer hangs on the cell and not on the holder, because updateSkillDuration looks for
        // the tag among the cell's direct children. That is why it copies the holder's position.
        cell->addChild(timer, 0, kSkillTimerTag);
    }
    // A hidden row still fills its place in the table, so the rows below don't move during the
    // margin.
    cell->setVisible(row->getIsView());
    return cell;
}

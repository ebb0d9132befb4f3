#include "game/stage/SystemLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/LayerColor.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Touch.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/RotateBy.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/Spawn.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/GameApplication.h"
#include "game/app/TZMathUtils.h"
#include "game/app/UiSupport.h"
#include "game/data/SkillController.h"
#include "game/stage/PauseLayer.h"
#include "game/stage/SystemLayerDelegate.h"
#include "game/stage/actors/CompleteBox.h"
#include "game/stage/actors/OxygenGauge.h"
#include "game/talk/MessageAdvanceData.h"
#include "game/talk/TalkLayerStage.h"
#include "game/talk/TutorialLayer.h"

#include <algorithm>

namespace {

/// Side of a skill button, in points, and its gap to the screen's edge.
constexpr float kButtonSide = 120.0f;
constexpr float kButtonMargin = 20.0f;
/// Depths on the HUD.
constexpr int kBoxZ = 2;
constexpr int kSkillButtonZ = 10;
constexpr int kOverlayZ = 180;
/// Tag of the delayed rate's action on the box meter.
constexpr int kDelayedRateTag = 77;
constexpr int kSparkleCount = 6;
constexpr float kSparkleSeconds = 0.5f;
constexpr float kSparkleSpinSeconds = 0.05f;

const char* const kButtonNames[] = {"skill_left", "skill_right", "skill_center"};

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

float musicSetting() {
    GameApplication* app = GameApplication::getInstance();
    return app ? app->getIsMusic() : 1.0f;
}

/// The height of a picture, measured without showing it (the placeholder's for a missing one).
engine::Size pictureSize(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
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
    buildGauges();
    engine::Size win = UiSupport::winSize();
    const float xs[] = {kButtonMargin, win.width - kButtonMargin - kButtonSide,
                        (win.width - kButtonSide) / 2.0f};
    for (int i = 0; i < 3; ++i) {
        engine::LayerColor* button =
            engine::LayerColor::create({255, 255, 255, 96}, kButtonSide, kButtonSide);
        button->setName(kButtonNames[i]);
        button->setPosition({xs[i], kButtonMargin});
        button->setVisible(false);
        addChild(button, kSkillButtonZ);
        buttons_[i].node = button;
    }
    buildOverlays();
    buildPauseAndLevel();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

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
    gaugeWidth_ = win.width - 2.5f * pauseWidth;
    engine::Label* probe =
        engine::Label::createWithTTF("Lv ", UiSupport::kFont, static_cast<float>(int(28 * adj)));
    float levelHeight = probe ? probe->getContentSize().height : 0;

    float frameHeight = pictureSize("hitpoint_gauge_frame.png").height;
    engine::Vec2 hpAt{(win.width - gaugeWidth_) / 2, win.height - 20 * adj - levelHeight};
    float exMeterHeight = pictureSize("fennaru_gauge_meter.png").height;
    engine::Vec2 exAt{hpAt.x, hpAt.y - frameHeight / 2 - exMeterHeight / 2};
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
    float meterHeight = hpMeter_ ? hpMeter_->getContentSize().height : frameHeight;
    messageManager_ = MessageManager::create(hpAt.y - 2 * meterHeight, box.height);
    if (messageManager_) {
        addChild(messageManager_);
    }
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

void SystemLayer::onEnter() {
    engine::Layer::onEnter();
    // The overlays ask for a resume as they enter; the net effect is built here explicitly.
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(musicSetting());
    pauseMenuShown_ = false;
    tutorialShown_ = false;
    pausePending_ = false;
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

bool SystemLayer::onTouchBegan(engine::Vec2 point) {
    for (SkillButton& button : buttons_) {
        if (button.skillId >= 0 && button.node->isVisible() &&
            button.node->getWorldBoundingBox().containsPoint(point)) {
            button.tapped = true;
            return true;
        }
    }
    return false;
}

void SystemLayer::updateLevel(int level) {
    level_ = level;
    if (levelValue_) {
        levelValue_->setString(engine::formatString("%d", level));
    }
}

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
    float ratio = std::min(1.0f, static_cast<float>(hp) / static_cast<float>(maxHp));
    hpMeter_->setContentSize({gaugeWidth_ * ratio, hpMeter_->getContentSize().height});
    // Integers, so that exactly a fifth is red.
    hpMeter_->setColor(5 * static_cast<long>(hp) <= static_cast<long>(maxHp) ? kHpLowColour : kHpColour);
}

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
    exMeter_->setVisible(num != 0);
    if (num != 0 && den != 0) {
        float ratio = std::clamp(static_cast<float>(num) / static_cast<float>(den), 0.0f, 1.0f);
        exMeter_->setContentSize({gaugeWidth_ * ratio, exMeter_->getContentSize().height});
    }
}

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
    wait->setTag(kDelayedRateTag);
    completeBox_->runAction(wait);
}

void SystemLayer::applyCompRate(float rate) {
    compRates_.push_back(rate);
    if (completeBox_) {
        completeBox_->updateCompRate(rate);
    }
}

void SystemLayer::showBoxEffect() {
    ++boxEffects_;
    engine::Size win = UiSupport::winSize();
    engine::Size box = completeBox_ ? completeBox_->getNodeSize() : engine::Size{1, 1};
    engine::Vec2 boxAt = completeBox_ ? completeBox_->getPosition() : engine::Vec2{win.width, win.height};
    engine::Vec2 target{boxAt.x, boxAt.y + box.height / 2};
    sparkleRandom_.seed(engine::Clock::getInstance()->unixSeconds());
    int pattern = static_cast<int>(sparkleRandom_.next() % 3);
    for (int i = 0; i < kSparkleCount; ++i) {
        engine::Sprite* sparkle = engine::Sprite::create("ligh_effect.png");
        float scale = 1.0f + static_cast<float>((sparkleRandom_.next() % 5) + 1) / 10.0f;
        if (!sparkle) {
            continue;
        }
        const SparkleOffset& offset = kSparklePoints[pattern][i];
        UiSupport::useNearestFilter(sparkle);
        sparkle->setName("box_sparkle");
        sparkle->setPosition({win.width / 2 + offset.x * box.width, win.height / 2 + offset.y * box.height});
        sparkle->setScale(scale);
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
    sparkle->removeFromParentAndCleanup(true);
}

bool SystemLayer::updateOxygenGauge(bool inWater) {
    ++oxygenUpdates_;
    return oxygenGauge_ && oxygenGauge_->update(inWater);
}

void SystemLayer::restoreOxygenGauge(bool inWater) {
    if (oxygenGauge_) {
        oxygenGauge_->restore();
    }
    updateOxygenGauge(inWater);
}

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

void SystemLayer::updateMesWindow() {
    ++mesWindowUpdates_;
    shownMessages_.insert(shownMessages_.end(), queuedMessages_.begin(), queuedMessages_.end());
    queuedMessages_.clear();
    if (messageManager_) {
        messageManager_->showWindow(messageQueue_);
    }
    messageQueue_.clear();
}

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

void SystemLayer::postPause() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isPaused() || pausePending_) {
        return;
    }
    pausePending_ = true;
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
        bool alreadyPaused = engine::Director::getInstance()->isPaused() || pausePending_;
        if (!alreadyPaused) {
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
    pauseMenuShown_ = false;
    resumeEngine();
    if (pauseLayer_) {
        pauseLayer_->dismiss();
    }
}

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
    if (tutorial_ && tutorial_->isVisible()) {
        tutorial_->dismiss();
    }
}

void SystemLayer::resumeTutorial() {
    pauseGameTutorial(false, "");
}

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

SystemLayer::SkillButton* SystemLayer::buttonAt(int position) {
    return position >= 1 && position <= 3 ? &buttons_[position - 1] : nullptr;
}

const SystemLayer::SkillButton* SystemLayer::buttonAt(int position) const {
    return position >= 1 && position <= 3 ? &buttons_[position - 1] : nullptr;
}

void SystemLayer::setup(int leftSkillId, int rightSkillId, int centerSkillId) {
    const int ids[] = {leftSkillId, rightSkillId, centerSkillId};
    for (int i = 0; i < 3; ++i) {
        SkillButton& button = buttons_[i];
        button.skillId = ids[i];
        button.locked = false;
        button.tapped = false;
        if (ids[i] >= 0) {
            SkillData skill = SkillController::getSkill(ids[i]);
            button.stack = skill.stackFlag;
            button.maxFrames = skill.maxDurationFps;
            button.marginFrames = skill.marginFps;
        }
        button.node->setVisible(ids[i] >= 0 && button.node->isVisible());
    }
}

void SystemLayer::showSkillButtons() {
    for (SkillButton& button : buttons_) {
        button.node->setVisible(true);
    }
}

void SystemLayer::hideSkillButtons() {
    for (SkillButton& button : buttons_) {
        button.node->setVisible(false);
    }
}

engine::Node* SystemLayer::getSkillButton(int position) const {
    const SkillButton* button = buttonAt(position);
    return button ? button->node : nullptr;
}

bool SystemLayer::takeTap(int position) {
    SkillButton* button = buttonAt(position);
    bool tapped = button && button->tapped;
    if (button) {
        button->tapped = false;
    }
    return tapped;
}

bool SystemLayer::isUseLeftSkill() {
    return takeTap(1);
}

bool SystemLayer::isUseRightSkill() {
    return takeTap(2);
}

bool SystemLayer::isUseCenterSkill() {
    return takeTap(3);
}

int SystemLayer::getSkillId(int position) const {
    const SkillButton* button = buttonAt(position);
    return button ? button->skillId : -1;
}

bool SystemLayer::getIsLock(int position) const {
    const SkillButton* button = buttonAt(position);
    return button && button->locked;
}

void SystemLayer::lockSkillButton(int position) {
    SkillButton* button = buttonAt(position);
    if (button && !button->stack) {
        button->locked = true;
    }
}

bool SystemLayer::getIsCancel(int position) const {
    const SkillButton* button = buttonAt(position);
    return button && !button->stack;
}

void SystemLayer::showSkillDuration(int position) {
    const SkillButton* button = buttonAt(position);
    if (button) {
        rows_.push_back({button->skillId, position, 0, button->maxFrames + button->marginFrames});
    }
}

void SystemLayer::showOtherSkillDuration(int type) {
    rows_.push_back({type, 0, 0, 0});
}

void SystemLayer::extensionSkillDuration(int skillId) {
    auto row = std::find_if(rows_.begin(), rows_.end(),
                            [skillId](const SkillRow& r) { return r.skillId == skillId; });
    if (row != rows_.end()) {
        row->frames = 0;
    }
}

void SystemLayer::removeSkillDuration(int skillId) {
    auto row = std::find_if(rows_.begin(), rows_.end(),
                            [skillId](const SkillRow& r) { return r.skillId == skillId; });
    if (row == rows_.end()) {
        return;
    }
    if (SkillButton* button = buttonAt(row->position)) {
        button->locked = false;
    }
    rows_.erase(row);
}

void SystemLayer::updateSkillDuration() {
    for (size_t i = 0; i < rows_.size();) {
        SkillRow& row = rows_[i];
        if (row.maxFrames <= 0 || ++row.frames < row.maxFrames) {
            ++i;
            continue;
        }
        int skillId = row.skillId;
        if (SkillButton* button = buttonAt(row.position)) {
            button->locked = false;
        }
        rows_.erase(rows_.begin() + static_cast<long>(i));
        if (delegate_) {
            delegate_->removeSkillInvoke(skillId);
        }
    }
}

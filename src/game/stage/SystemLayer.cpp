#include "game/stage/SystemLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Touch.h"
#include "game/data/SkillController.h"
#include "game/stage/SystemLayerDelegate.h"
#include "game/talk/TutorialLayer.h"

#include <algorithm>

namespace {

/// Side of a skill button, in points, and its gap to the screen's edge.
constexpr float kButtonSide = 120.0f;
constexpr float kButtonMargin = 20.0f;
/// Frames of air under water before the heroine drowns.
constexpr int kOxygenFrames = 660;
/// The tutorial window stands in front of the buttons.
constexpr int kTutorialZ = 100;

const char* const kButtonNames[] = {"skill_left", "skill_right", "skill_center"};

} // namespace

SystemLayer* SystemLayer::create() {
    auto* layer = new SystemLayer();
    SystemLayer* made = engine::finishCreate(layer, layer->init());
    if (made) {
        made->addTutorialWindow();
    }
    return made;
}

void SystemLayer::addTutorialWindow() {
    tutorial_ = TutorialLayer::create();
    if (tutorial_) {
        addChild(tutorial_, kTutorialZ);
    }
}

bool SystemLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::Size win = engine::Director::getInstance()->getWinSize();
    const float xs[] = {kButtonMargin, win.width - kButtonMargin - kButtonSide,
                        (win.width - kButtonSide) / 2.0f};
    for (int i = 0; i < 3; ++i) {
        engine::LayerColor* button =
            engine::LayerColor::create({255, 255, 255, 96}, kButtonSide, kButtonSide);
        button->setName(kButtonNames[i]);
        button->setPosition({xs[i], kButtonMargin});
        button->setVisible(false);
        addChild(button, 10);
        buttons_[i].node = button;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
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
}

void SystemLayer::updateHp(int maxHp, int hp) {
    maxHp_ = maxHp;
    hp_ = hp;
}

void SystemLayer::updateEx(int nextExp, int exp, int level) {
    nextExp_ = nextExp;
    exp_ = exp;
    level_ = level;
}

void SystemLayer::updateCompRate(float rate, bool delayed) {
    (void)delayed;
    compRates_.push_back(rate);
}

void SystemLayer::showBoxEffect() {
    ++boxEffects_;
}

bool SystemLayer::updateOxygenGauge(bool inWater) {
    ++oxygenUpdates_;
    oxygenFrames_ = inWater ? oxygenFrames_ + 1 : 0;
    return oxygenFrames_ > kOxygenFrames;
}

void SystemLayer::restoreOxygenGauge(bool inWater) {
    oxygenFrames_ = 0;
    updateOxygenGauge(inWater);
}

void SystemLayer::showMesWindow(const std::vector<int>& types, const std::vector<std::string>& files,
                                const std::vector<std::string>& texts) {
    queuedMessages_.push_back({types, files, texts});
}

void SystemLayer::updateMesWindow() {
    ++mesWindowUpdates_;
    shownMessages_.insert(shownMessages_.end(), queuedMessages_.begin(), queuedMessages_.end());
    queuedMessages_.clear();
}

void SystemLayer::enablePauseButton() {
    pauseButtonEnabled_ = false;
}

void SystemLayer::ablePauseButton() {
    pauseButtonEnabled_ = true;
}

void SystemLayer::setEnginePaused(bool on) {
    engine::Director* director = engine::Director::getInstance();
    if (on) {
        director->pause();
    } else {
        director->resume();
    }
}

void SystemLayer::pauseGame(bool on) {
    pauseMenuShown_ = on;
    setEnginePaused(on);
}

void SystemLayer::pauseGameTutorial(bool on, const std::string& text) {
    tutorialText_ = text;
    setEnginePaused(on);
    if (!tutorial_) {
        return;
    }
    if (on) {
        tutorial_->setMsg(text);
        tutorial_->show();
    } else if (tutorial_->isVisible()) {
        tutorial_->dismiss();
    }
}

void SystemLayer::resumeTutorial() {
    pauseGameTutorial(false, "");
}

void SystemLayer::resumeTalk() {
    engine::Director::getInstance()->resume();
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

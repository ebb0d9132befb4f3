/*
 * Runs a window that trades gold for levels one step at a time. showPopup copies the caller's
 * numbers, prices the step, builds the window on first use or refills it later, and opens it with
 * a vertical stretch. A release of the forge button goes to forgeStep, which checks limit and
 * gold, changes the working copies, redraws, stores the gold and hands the new level to the
 * parent. The parent is recognised by its class, so the layer must already be its child when a
 * step is paid.
 */
#include "game/scenes/collection/SmithPopupLayer.h"

#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/data/UserDataController.h"
#include "game/scenes/collection/ItemDetailPopupLayer.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/shop/PurchaseSelectPopupLayer.h"

#include <algorithm>

namespace {

constexpr float kOpenSeconds = 0.1f;
constexpr float kCloseSeconds = 0.05f;

} // namespace

SmithPopupLayer* SmithPopupLayer::create() {
    auto* layer = new SmithPopupLayer();
    return engine::finishCreate(layer, layer->init());
}

bool SmithPopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor({0, 0, 0, 0}, win.width, win.height)) {
        return false;
    }
    // The colour is black with alpha 0; this sets the strength of the dimmed backdrop, 230 of 255.
    setOpacity(kOpacity);
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_SMITH);
    setVisible(false);
    return true;
}

int SmithPopupLayer::stepCost(int rarity, int level) {
    // A rarity below 0 would make a price that adds gold.
    const int64_t cost = static_cast<int64_t>(std::max(rarity, 0)) * std::max(level, 0) * kGoldPerStep;
    // Rarity 3 at level 4 costs 3 × 4 × 50 = 600. Rarity 5 at level 10000000 would cost
    // 2500000000, more than an int holds, and is cut to 2147483647. A level of 0 or below makes
    // the step free.
    return static_cast<int>(std::min<int64_t>(cost, INT32_MAX));
}

void SmithPopupLayer::showPopup(SmithType type, const std::string& name, int level, int value, int rarity,
                                int maxLevel) {
    // Keeps the arguments as they were given; level_ and value_ below move on with each paid step.
    shown_ = Shown{type, name, level, value, rarity, maxLevel};
    setVisible(true);
    type_ = type;
    level_ = level;
    value_ = value;
    rarity_ = rarity;
    maxLevel_ = maxLevel;
    touchListener_.disable();
    touchListener_.enable();
    // Needs rarity_ and level_ from above, and must run before updateDisplay, which prints the
    // price on the button.
    updateSmithMoney();
    // The window is built once and kept. buildWindow reads type_ for its caption, so the type has
    // to be set before this point.
    if (!window_) {
        buildWindow(name);
    } else {
        nameLabel_->setString(name);
        typeLabel_->setString(type == SmithType::Arts ? "ATK" : (type == SmithType::Protector ? "DEF" : " "));
        // A reused window may have been left at the maximum, with the button hidden and the limit
        // text in its place. Both are undone here, and checkMaxLevel brings them back if the new
        // item is at its maximum too.
        forgeButton_->setVisible(true);
        if (limitLabel_) {
            limitLabel_->removeFromParent();
            limitLabel_ = nullptr;
        }
    }
    checkMaxLevel();
    // The panel comes before updateDisplay, which would otherwise find no gold label to fill.
    if (!goldPanel_) {
        buildGoldPanel();
    }
    gold_ = UserDataController::getMoney();
    updateDisplay();
    // Drops actions still running on the window, so that an earlier opening does not go on
    // changing the scale beside the new one.
    window_->stopAllActions();
    window_->setScale(1.0f, 0.0f);
    window_->runAction(engine::ScaleTo::create(kOpenSeconds, 1.0f, 1.0f));
}

engine::Label* SmithPopupLayer::addLabel(engine::Node* parent, const char* name, float size,
                                         engine::Vec2 at) {
    // The single space is a placeholder that callers replace. Labels are centred by default; those
    // aligned left or right get another anchor from the caller afterwards.
    auto* label = engine::Label::createWithTTF(" ", UiSupport::kFont, size);
    if (!label) {
        label = engine::Label::createWithSystemFont(" ", "Arial", size);
    }
    label->setName(name);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

void SmithPopupLayer::buildWindow(const std::string& name) {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    // Half the frame's height. The window node sits at the screen centre, so `top` is the frame's
    // upper edge and -top its lower one: a height of 1400 with f = 1 gives (800 - 30) / 2 = 385.
    const float top = (4.0f * win.height / 7.0f - 30.0f * f) / 2.0f;
    window_ = engine::Node::create();
    window_->setName("smithWindow");
    window_->setPosition(win.width / 2.0f, win.height / 2.0f);
    addChild(window_, 1);
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(engine::Size(win.width - 30.0f * f, 4.0f * win.height / 7.0f - 30.0f * f));
        frame->setAnchorPoint({0.5f, 0.5f});
        window_->addChild(frame, 0);
    }
    // Heights here are the font sizes, the line height of the pixel font this window was drawn for:
    // a fallback font's taller line box would set "ATK" on the current level.
    const float nameHeight = 36.0f * f;
    const float numberHeight = 42.0f * f;
    nameLabel_ = addLabel(window_, "smithName", nameHeight, {0.0f, 0.0f});
    nameLabel_->setString(name);
    nameLabel_->setPositionY(top - 1.5f * nameHeight);
    auto* rule = engine::DrawNode::create();
    const float ruleY = nameLabel_->getPositionY() - nameHeight;
    rule->drawSegment({-win.width / 2.0f + 24.0f * f, ruleY}, {win.width / 2.0f - 24.0f * f, ruleY}, 2.0f,
                      engine::Color4F(196.0f / 255.0f, 142.0f / 255.0f, 6.0f / 255.0f, 1.0f));
    window_->addChild(rule, 1);

    typeLabel_ = addLabel(window_, "smithType", numberHeight, {0.0f, 0.0f});
    typeLabel_->setString(type_ == SmithType::Arts ? "ATK" : (type_ == SmithType::Protector ? "DEF" : " "));
    typeLabel_->setAnchorPoint({0.0f, 0.5f});
    typeLabel_->setPosition(-0.4f * win.width, nameLabel_->getPositionY() - 2.5f * numberHeight);

    const float h = numberHeight;
    // The left column shows the state before the step and the right one the state after it, a
    // quarter of the width either side of the arrow. Levels stand 1.25 number heights above
    // values.
    levelLabel_ = addLabel(window_, "smithLevel", numberHeight, {-win.width / 4.0f, h});
    valueLabel_ = addLabel(window_, "smithValue", numberHeight, {-win.width / 4.0f, -0.25f * h});
    auto* arrow = addLabel(window_, "smithArrow", 32.0f * f, {0.0f, -0.25f * h});
    arrow->setString("→");
    nextLevelLabel_ = addLabel(window_, "smithNextLevel", numberHeight, {win.width / 4.0f, h});
    nextValueLabel_ = addLabel(window_, "smithNextValue", numberHeight, {win.width / 4.0f, -0.25f * h});

    forgeButton_ = TZButton::create();
    forgeButton_->setName("smithForgeButton");
    forgeButton_->loadTextureNormal("common_button.png");
    forgeButton_->setScale9Enabled(true);
    forgeButton_->setContentSize(engine::Size(0.36f * win.width, 100.0f * f));
    forgeButton_->setTitleFontName(UiSupport::kFont);
    forgeButton_->setTitleFontSize(28.0f * f);
    // Uses the height set above, so the size must come first. With top = 385 and a height of 100
    // the centre is at -260, 125 above the frame's lower edge.
    forgeButton_->setPosition(0.0f, -top + 1.25f * forgeButton_->getContentSize().height);
    UiSupport::onRelease(forgeButton_, [this] { forgeStep(); });
    window_->addChild(forgeButton_, 1);

    TZButton* close = TZButton::create();
    close->setName("smithCloseButton");
    close->loadTextureNormal("btn_cancel.png");
    const engine::Size c = close->getContentSize();
    // Fits the button into the corner of a box slightly larger than the frame, 15 × f beyond it on
    // each side. The size is known only once the texture is loaded.
    close->setPosition(win.width / 2.0f - c.width / 2.0f, 2.0f * win.height / 7.0f - c.height / 2.0f);
    UiSupport::onRelease(close, [this] { onClose(); });
    window_->addChild(close, 1);
}

void SmithPopupLayer::buildGoldPanel() {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    goldPanel_ = engine::Node::create();
    goldPanel_->setName("smithGoldPanel");
    goldPanel_->setPosition(5.0f * win.width / 6.0f, 19.0f * win.height / 20.0f);
    addChild(goldPanel_, kGoldPanelZ);
    const engine::Size frameSize(win.width / 3.0f - 15.0f * f, win.height / 10.0f - 22.5f * f);
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        frame->setAnchorPoint({0.5f, 0.5f});
        goldPanel_->addChild(frame, 0);
    }
    auto* mark =
        addLabel(goldPanel_, "smithGoldMark", 32.0f * f, {-frameSize.width / 2.0f + 22.5f * f, 0.0f});
    mark->setString("G:");
    mark->setAnchorPoint({0.0f, 0.5f});
    mark->setColor(engine::Color3B(247, 245, 74));
    goldLabel_ = addLabel(goldPanel_, "smithGold", 32.0f * f, {frameSize.width / 2.0f - 15.0f * f, 0.0f});
    goldLabel_->setAnchorPoint({1.0f, 0.5f});
}

// Writes the right column as if a step were possible and leaves it to checkMaxLevel at the end to
// correct it. Needs the window to exist.
void SmithPopupLayer::updateDisplay() {
    levelLabel_->setString(engine::formatString("Lv %d", level_));
    valueLabel_->setString(engine::formatString("%d", value_));
    nextLevelLabel_->setString(engine::formatString("Lv %d", level_ + 1));
    nextValueLabel_->setString(engine::formatString("%d", value_ + 1));
    // The string-table text is an argument here, never a format.
    forgeButton_->setTitleText(
        engine::formatString("%s\nG %d", LocalizedString("ITEM_DETAIL_FORGE", ""), cost_));
    if (goldLabel_) {
        goldLabel_->setString(engine::formatString("%d", gold_));
    }
    checkMaxLevel();
}

// At the limit the right column repeats the left one: level 10 of 10 shows "Lv 10" twice. This
// method only hides the button; showPopup alone shows it again. It can run several times for one
// showing, and the limitLabel_ test keeps it from adding a second text.
void SmithPopupLayer::checkMaxLevel() {
    if (level_ < maxLevel_) {
        return;
    }
    nextLevelLabel_->setString(engine::formatString("Lv %d", level_));
    nextValueLabel_->setString(engine::formatString("%d", value_));
    forgeButton_->setVisible(false);
    if (limitLabel_) {
        return;
    }
    limitLabel_ =
        addLabel(window_, "smithLimit", 34.0f * UiSupport::layoutFactor(), forgeButton_->getPosition());
    limitLabel_->setString(LocalizedString("SMITH_LIMIT_TITLE", ""));
    limitLabel_->setColor(engine::Color3B(255, 0, 0));
}

// Leaves level and price as they are, so the player comes back to the same step with the new
// balance. The label is missing until the first showPopup.
void SmithPopupLayer::updateMoney() {
    gold_ = UserDataController::getMoney();
    if (goldLabel_) {
        goldLabel_->setString(engine::formatString("%d", gold_));
    }
}

void SmithPopupLayer::forgeStep() {
    // The button is hidden at the maximum; a touch that still reaches it must not pass it.
    if (level_ >= maxLevel_) {
        return;
    }
    // Read again because the stored amount may have changed since the window was shown. Gold equal
    // to the price is enough.
    gold_ = UserDataController::getMoney();
    if (gold_ < cost_) {
        UiSupport::playEffect("click.mp3");
        if (PurchaseSelectPopupLayer* notice = PurchaseSelectPopupLayer::create()) {
            notice->setName("purchaseSelectPopup");
            addChild(notice);
            notice->setDelegate(this);
            notice->showPopup();
        }
        return;
    }
    UiSupport::playEffect("level_up.mp3");
    // The old price must be taken before the level rises and the next price is worked out. With
    // rarity 3, level 4 and 1000 gold, 600 is paid, 400 remain, and level 5 then costs 750.
    gold_ -= cost_;
    ++level_;
    ++value_;
    updateSmithMoney();
    updateDisplay();
    // The gold is stored first, so the opener's re-read of it sees the new total.
    UserDataController::updateMoney(gold_);
    report();
}

void SmithPopupLayer::report() {
    // The flag decides which kind of parent is expected. If the parent is not of that kind, the
    // other kind is not tried and only the log line is written.
    if (fromPrepare_) {
        if (auto* prepare = dynamic_cast<PrepareScene*>(getParent())) {
            prepare->backscreenFeedback(type_, level_);
            return;
        }
    } else if (auto* detail = dynamic_cast<ItemDetailPopupLayer*>(getParent())) {
        detail->backscreenFeedback(type_, level_);
        return;
    }
    ENGINE_LOG_INFO("collection", "the forge's opener is of another kind: the step is not reported");
}

void SmithPopupLayer::onClose() {
    UiSupport::playEffect("cancel.mp3");
    // Hiding the layer and disabling the listener wait for the end of the squash, so the listener
    // stays active while the window is still visible. The layer itself remains in its parent for
    // the next showPopup.
    UiSupport::squashThen(window_, kCloseSeconds, [this] {
        setVisible(false);
        touchListener_.disable();
    });
}

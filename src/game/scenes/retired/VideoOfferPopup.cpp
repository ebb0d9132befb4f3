/*
 * Builds a modal offer window over a dark veil. Creation runs init, which only makes the veil and
 * starts blocking touches; show must follow to add the contents. The labels and the close button
 * go into the window node, while the skill picture and the video button are children of the layer
 * itself and use its coordinates.
 */
#include "game/scenes/retired/VideoOfferPopup.h"

#include "engine/core/Director.h"
#include "engine/core/TemplateFiller.h"
#include "engine/core/actions/JumpBy.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/scenes/retired/DebugPopupSupport.h"

namespace {

constexpr engine::Color4B kVeilColour{0, 16, 0, 240};
// Share of the screen height the window takes; show and addCloseButton must use the same value, or
// the button leaves the window's corner.
constexpr float kPanelShare = 0.75f;
constexpr float kMargin = 10.0f;
constexpr float kLabelSize = 42.0f;
constexpr float kSkillScale = 3.5f;
constexpr float kJumpSeconds = 0.5f;
constexpr float kJumpHeight = 30.0f;

// The anchor is the middle of the top edge, so y is where the text starts and longer text grows
// downward. A null label is passed on, so callers check before using it.
engine::Label* addLabel(engine::Node* panel, const char* key, float y) {
    auto* label = engine::Label::createWithTTF(LocalizedString(key), UiSupport::kFont,
                                               kLabelSize * UiSupport::layoutFactor());
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        label->setPosition(0.0f, y);
        panel->addChild(label);
    }
    return label;
}

} // namespace

bool VideoOfferPopup::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kVeilColour, win.width, win.height)) {
        return false;
    }
    touchListener_.enable();
    return true;
}

// Call once per popup: each call adds another set of children.
void VideoOfferPopup::show() {
    const engine::Size win = UiSupport::winSize();
    const float margin = kMargin * UiSupport::layoutFactor();
    const DebugPopupSupport::Window window = DebugPopupSupport::addWindow(this, kPanelShare * win.height);
    const engine::Size frame = window.frame;
    // With a frame 800 high and a margin of 10, the title's top edge is at 400 - 30 = 370 above
    // the node's origin.
    title_ = addLabel(window.node, "VIDEO_REWARDS_TITLE", frame.height / 2.0f - 3.0f * margin);
    description_ = addLabel(window.node, "VIDEO_REWARDS_DESCRIPTIONS", frame.height / 3.0f);
    if (description_) {
        // The limit makes a long translation wrap inside the window instead of running past its
        // sides.
        description_->setMaxLineWidth(0.75f * frame.width);
    }
    addJumpingSkill();
    addCloseButton(window.node);
    addVideoButton();
}

void VideoOfferPopup::addJumpingSkill() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* skill = engine::Sprite::create("skill_001.png");
    skill->setName("skill");
    skill->setScale(kSkillScale);
    skill->setPosition(visible.width / 2.0f, visible.height / 3.0f);
    addChild(skill);
    // The jump has no displacement, so each round ends where it began and the endless repeat does
    // not drift.
    skill->runAction(engine::RepeatForever::create(
        engine::JumpBy::create(kJumpSeconds, engine::Vec2(0.0f, 0.0f), kJumpHeight, 1)));
}

void VideoOfferPopup::addCloseButton(engine::Node* panel) {
    const engine::Size win = UiSupport::winSize();
    auto* close = engine::Button::create("btn_cancel.png");
    close->setName("closeButton");
    const engine::Size size = close->getContentSize();
    // Half the button's size is taken off both coordinates, so its outer edges meet the window's
    // corner. On a screen 1000 high the window's top is at 375, and a button 60 high is centred at
    // 345.
    close->setPosition(win.width / 2.0f - size.width / 2.0f,
                       kPanelShare * win.height / 2.0f - size.height / 2.0f);
    UiSupport::onRelease(close, [this] {
        // Removal from the parent may drop the last reference to the popup, and with it the button
        // whose handler is running; this reference keeps both until the handler returns.
        engine::RefPtr<VideoOfferPopup> keepAlive(this);
        UiSupport::playEffect("cancel.mp3");
        removeFromParent();
    });
    panel->addChild(close);
}

void VideoOfferPopup::addVideoButton() {
    const engine::Size win = UiSupport::winSize();
    TZButton* video = TZButton::create();
    video->setName("videoButton");
    video->loadTextureNormal("common_button.png");
    video->setScale9Enabled(true);
    video->setContentSize(engine::Size(0.8f * win.width, 0.1f * win.height));
    video->setPosition(win.width / 2.0f, win.height / 4.0f);
    video->setTitleFontName(UiSupport::kFont);
    video->setTitleFontSize(kLabelSize * UiSupport::layoutFactor());
    // The gold amount is filled into the localized text, so the template decides where the number
    // stands.
    video->setTitleText(
        engine::TemplateFiller::fill(LocalizedString("VIDEO_REWARDS_BUTTON"), {kOfferedGold}));
    addChild(video);
}

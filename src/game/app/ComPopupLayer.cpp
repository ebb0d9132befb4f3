/*
 * Builds a modal dialog over a dimming layer and reports the user's answer to a delegate. create
 * makes the layer and its touch blocker, and setup fills in the window, with texts and buttons
 * chosen by type. Both buttons pass through beginClosing, so only the first tap counts. The
 * confirming button answers true and removes the dialog at once, while the close button first
 * plays a squash and then answers false.
 */
#include "game/app/ComPopupLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/ComPopupLayerDelegate.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"

namespace {

constexpr uint8_t kBackgroundOpacity = 230;
// The sizes, margins and the button height below are multiplied by the layout factor in setup; the
// rule's radius and the unlock picture's scale are used as they are.
constexpr float kMessageSize = 26.0f;
constexpr float kTitleSize = 38.0f;
constexpr float kButtonTitleSize = 32.0f;
constexpr float kFrameMargin = 30.0f;
constexpr float kRuleInset = 24.0f;
constexpr float kRuleRadius = 2.0f;
constexpr float kButtonHeight = 100.0f;
constexpr float kUnlockPictureScale = 4.0f;

struct KindTexts {
    const char* titleKey;
    const char* buttonKey; ///< null: no confirming button
};

KindTexts textsFor(ComPopupType type) {
    switch (type) {
    case ComPopupType::Info:
        return {"COM_POPUP_INFO_TITLE", "ComSelectDialogDone"};
    case ComPopupType::Confirm:
        return {"COM_POPUP_CONF_TITLE", "COM_POPUP_BUTTON_YES"};
    case ComPopupType::ConfirmChange:
        return {"COM_POPUP_CONF_TITLE", "COM_POPUP_BUTTON_CHANGE"};
    case ComPopupType::Error:
        return {"COM_POPUP_ERROR_TITLE", nullptr};
    case ComPopupType::Warning:
        return {"COM_POPUP_WARNING_TITLE", "ComSelectDialogDone"};
    case ComPopupType::Review:
        return {"COM_POPUP_REVIEW_TITLE", "COM_POPUP_BUTTON_REVIEW"};
    case ComPopupType::Unlock:
        return {"COM_POPUP_UNLOCK_TITLE", nullptr};
    case ComPopupType::LoginBonus:
        return {"COM_POPUP_LOGINBONUS_TITLE", "COM_POPUP_BUTTON_LOGINBONUS"};
    }
    // Reached only by a value outside the enumerators. setup turns the null keys into empty texts,
    // which leaves a dialog without a confirming button.
    return {nullptr, nullptr};
}

} // namespace

ComPopupLayer* ComPopupLayer::create() {
    auto* layer = new ComPopupLayer();
    return engine::finishCreate(layer, layer->init());
}

ComPopupLayer* ComPopupLayer::create(ComPopupType type, const std::string& message) {
    ComPopupLayer* layer = create();
    if (layer) {
        layer->setup(type, message);
    }
    return layer;
}

ComPopupLayer::~ComPopupLayer() {
    // The director may already be gone when the dialog is destroyed, so it is looked up without
    // creating it, and the listener is removed only if it is there.
    engine::Director* director = engine::Director::getInstanceIfExists();
    if (touchListener_ && director) {
        director->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
}

bool ComPopupLayer::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kBackgroundOpacity);

    // The dialog is modal: its listener claims and swallows every touch its buttons leave.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming needs no position test, since the layer stands for the whole screen. The buttons
    // still work because they are in front of it and are offered the touch first.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touchListener_ = listener;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

// Gives the size before the layout factor: 26 as a rule, 31.2 for Unlock, and 20.8 for
// ConfirmChange when the language is not Japanese.
float ComPopupLayer::messageSizeFor(ComPopupType type) {
    switch (type) {
    case ComPopupType::ConfirmChange:
        return UiSupport::isJapanese() ? kMessageSize : kMessageSize * 0.8f;
    case ComPopupType::Unlock:
        return kMessageSize * 1.2f;
    default:
        return kMessageSize;
    }
}

// Call it once per dialog: each call adds another window node and overwrites the pointers to the
// earlier one. The parts are laid out around the window's origin, so y runs from -windowHeight / 2
// to windowHeight / 2. A screen 1400 high gives a window of 600, from -300 to 300.
void ComPopupLayer::setup(ComPopupType type, const std::string& message) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float f = UiSupport::layoutFactor();
    const float windowHeight = 3.0f * win.height / 7.0f;

    // Window node: its origin is the screen centre.
    window_ = engine::Node::create();
    window_->setPosition(win.width / 2.0f, win.height / 2.0f);
    window_->setContentSize(engine::Size(win.width, windowHeight));
    addChild(window_);

    auto* frame = engine::Scale9Sprite::create("window_frame.png");
    // This computed height stands in when the frame picture cannot be made, so the title and
    // button below still get their places.
    float frameHeight = windowHeight - kFrameMargin * f;
    if (frame) {
        frame->setContentSize(engine::Size(win.width - kFrameMargin * f, frameHeight));
        frame->setPosition(0.0f, 0.0f);
        window_->addChild(frame);
        frameHeight = frame->getContentSize().height;
    }

    const KindTexts keys = textsFor(type);
    const std::string title = keys.titleKey ? LocalizedString(keys.titleKey, "") : "";
    // An empty text means no confirming button, and the branches below test the text rather than
    // the type. Error and Unlock have no key and so always end up here without one.
    const std::string buttonText = keys.buttonKey ? LocalizedString(keys.buttonKey, "") : "";
    const float messageSize = messageSizeFor(type);

    float titleY = frameHeight / 2.0f;
    float titleHeight = 0.0f;
    if (auto* titleLabel = engine::Label::createWithTTF(title, kFontFile, kTitleSize * f)) {
        titleHeight = titleLabel->getContentSize().height;
        // Places the title's centre one and a half title heights below the frame's top edge. With
        // a frame 570 high and a title 40 high, that is 285 - 60 = 225.
        titleY = frameHeight / 2.0f - 1.5f * titleHeight;
        titleLabel->setAnchorPoint({0.5f, 0.5f});
        titleLabel->setPosition(0.0f, titleY);
        window_->addChild(titleLabel);
    }

    auto* rule = engine::DrawNode::create();
    // Follows the title down: with the same numbers the line lies at 225 - 52 = 173. If there is
    // no title label, titleHeight is 0 and the line sits on the frame's top edge.
    rule->setPosition(0.0f, titleY - 1.3f * titleHeight);
    rule->drawSegment(engine::Vec2(-win.width / 2.0f + kRuleInset * f, 0.0f),
                      engine::Vec2(win.width / 2.0f - kRuleInset * f, 0.0f), kRuleRadius,
                      engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    window_->addChild(rule);

    if (auto* messageLabel = engine::Label::createWithTTF(
            message, kFontFile, messageSize * f, engine::Size(0.8f * win.width, 0.8f * win.height),
            engine::TextHAlignment::Left, engine::TextVAlignment::Center)) {
        // The text box is 0.8 of the screen height, so small anchor changes move it visibly. An
        // anchor below 0.5 raises the box, leaving room for the button: 0.48 lifts a box 1120 high
        // by about 22, while 0.525 lowers it by 28.
        float anchorY = 0.525f;
        if (!buttonText.empty()) {
            anchorY = 0.48f;
        } else if (type == ComPopupType::Unlock) {
            anchorY = 0.5f;
        }
        messageLabel->setAnchorPoint({0.5f, anchorY});
        messageLabel->setPosition(0.0f, 0.0f);
        window_->addChild(messageLabel, 1);
    }

    // The assignment inside the condition is intended: the button is made only when there is text
    // for it, and the block is skipped if the picture gives no button.
    if (!buttonText.empty() && (okButton_ = engine::Button::create("common_button.png"))) {
        okButton_->setScale9Enabled(true);
        okButton_->setContentSize(engine::Size(2.0f * win.width / 3.0f, kButtonHeight * f));
        // The centre is one button height above the frame's bottom edge, so half a button height
        // stays free below it. At factor 1 and a frame of 570, the centre is at -185 and the lower
        // edge at -235.
        okButton_->setPosition(0.0f, -frameHeight / 2.0f + kButtonHeight * f);
        okButton_->setTitleFontName(kFontFile);
        okButton_->setTitleFontSize(kButtonTitleSize * f);
        okButton_->setTitleColor(engine::Color3B::white());
        okButton_->setTitleText(buttonText);
        okButton_->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType event) {
            // ENDED comes only for a release inside the button; dragging off it gives CANCELED,
            // which is ignored.
            if (event == engine::Widget::TouchEventType::ENDED) {
                onOkTouched();
            }
        });
        window_->addChild(okButton_, 1);
    } else if (type == ComPopupType::Unlock) {
        if (auto* picture = engine::Sprite::create("happy_board.png")) {
            // The picture is enlarged four times below, and nearest sampling keeps its pixels
            // sharp instead of blurring them.
            UiSupport::useNearestFilter(picture);
            float pictureHeight = picture->getContentSize().height;
            picture->setScale(kUnlockPictureScale);
            picture->setPosition(0.0f, -frameHeight / 2.0f + 1.1f * pictureHeight);
            window_->addChild(picture, 0);
        }
    }

    closeButton_ = engine::Button::create("btn_cancel.png");
    if (!closeButton_) {
        return;
    }
    const engine::Size closeSize = closeButton_->getContentSize();
    // Its top-right corner meets the window node's top-right corner.
    closeButton_->setPosition(win.width / 2.0f - closeSize.width / 2.0f,
                              3.0f * win.height / 14.0f - closeSize.height / 2.0f);
    closeButton_->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType event) {
        if (event == engine::Widget::TouchEventType::ENDED) {
            onCloseTouched();
        }
    });
    window_->addChild(closeButton_);
}

// closing_ is never set back, so the first caller gets true and later ones false. Without this, a
// tap on the confirming button during the closing squash would send the delegate a second answer.
bool ComPopupLayer::beginClosing() {
    if (closing_) {
        return false;
    }
    closing_ = true;
    return true;
}

void ComPopupLayer::onOkTouched() {
    if (!beginClosing()) {
        return;
    }
    engine::RefPtr<ComPopupLayer> keepAlive(this); // the delegate may remove the dialog itself
    UiSupport::playEffect("click.mp3");
    if (delegate_) {
        delegate_->comPopupFeedback(true);
    }
    // Comes after the delegate's call, so the dialog is still in place while the delegate handles
    // the answer, unless the delegate removes it.
    removeFromParentAndCleanup(true);
}

void ComPopupLayer::onCloseTouched() {
    if (!beginClosing()) {
        return;
    }
    UiSupport::playEffect("cancel.mp3");
    // The squash finishes later, and the dialog may be destroyed before then. A weak pointer lets
    // the call-back notice that, and does not keep a removed dialog alive as a strong one would.
    engine::WeakPtr<ComPopupLayer> self(this);
    UiSupport::squashThen(window_, kCloseSquashSeconds, [self] {
        if (ComPopupLayer* dialog = self.get()) {
            dialog->notifyCancelAndClose();
        }
    });
}

void ComPopupLayer::notifyCancelAndClose() {
    // The owner may have taken the dialog away during the squash: then nobody is waiting for it.
    if (!getParent()) {
        return;
    }
    // As with the confirming button, the delegate may drop the last reference, and the removal
    // below still needs the object.
    engine::RefPtr<ComPopupLayer> keepAlive(this);
    if (delegate_) {
        delegate_->comPopupFeedback(false);
    }
    removeFromParentAndCleanup(true);
}

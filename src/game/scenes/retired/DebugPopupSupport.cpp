/*
 * Supplies the shared parts of the debug popups: a framed window, title, divider, buttons and the
 * closing animation. addWindow() comes first, because its Window carries the node that the other
 * parts are added to and the frame size they are placed by. Positions inside the window count from
 * its centre, which is why half sizes appear throughout. Closing squashes the window first and
 * then removes the owner, which takes the window with it.
 */
#include "game/scenes/retired/DebugPopupSupport.h"

#include "engine/core/Ref.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/UiSupport.h"

namespace {

constexpr float kMargin = 30.0f;
constexpr float kDividerInset = 24.0f;
constexpr float kDividerRadius = 2.0f;
constexpr float kSquashSeconds = 0.05f;

} // namespace

DebugPopupSupport::Window DebugPopupSupport::addWindow(engine::Node* owner, float height) {
    const engine::Size win = UiSupport::winSize();
    const float m = kMargin * UiSupport::layoutFactor();
    Window window;
    window.node = engine::Node::create();
    window.node->setName("window");
    window.node->setPosition(win.width / 2.0f, win.height / 2.0f);
    window.node->setContentSize(engine::Size(win.width, height));
    owner->addChild(window.node);
    // The margin is the total for both sides: at a factor of 1 a window 640 wide gets a frame 610
    // wide, 15 in from each edge. The size is set even if the frame picture fails, so the layout
    // still works.
    window.frame = engine::Size(win.width - m, height - m);
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(window.frame);
        window.node->addChild(frame);
    }
    return window;
}

engine::Label* DebugPopupSupport::addTitle(const Window& window, const std::string& text, float size) {
    auto* title = engine::Label::createWithTTF(text, UiSupport::kFont, size * UiSupport::layoutFactor());
    if (title) {
        // The title's centre is 1.5 title heights below the frame's top: with a frame 1000 high
        // and a title 40 high, y is 440.
        title->setPosition(0.0f, window.frame.height / 2.0f - 1.5f * title->getContentSize().height);
        window.node->addChild(title);
    }
    return title;
}

void DebugPopupSupport::addDivider(const Window& window, float y) {
    const float half = window.node->getContentSize().width / 2.0f;
    const float inset = kDividerInset * UiSupport::layoutFactor();
    auto* divider = engine::DrawNode::create();
    divider->setPosition(0.0f, y);
    // The inset counts from the node's edge and not the frame's: at a width of 640 and a factor of
    // 1 the line runs from -296 to 296, which is 9 inside the frame.
    divider->drawSegment(engine::Vec2(-half + inset, 0.0f), engine::Vec2(half - inset, 0.0f), kDividerRadius,
                         engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    window.node->addChild(divider);
}

engine::Button* DebugPopupSupport::makeStageButton(const engine::Size& size, const std::string& title,
                                                   float titleSize, const engine::Color3B& colour,
                                                   std::function<void()> action) {
    auto* button = engine::Button::create("stage_select.png", "stage_select_selected.png");
    button->setScale9Enabled(true);
    // `size` is used as given, so the caller scales it beforehand, while titleSize is scaled here.
    // The button is returned without a parent or a position; both are up to the caller.
    button->setContentSize(size);
    button->setTitleFontName(UiSupport::kFont);
    button->setTitleFontSize(titleSize * UiSupport::layoutFactor());
    button->setTitleColor(colour);
    button->setTitleText(title);
    UiSupport::onRelease(button, std::move(action));
    return button;
}

engine::Button* DebugPopupSupport::addCloseButton(const Window& window, engine::Node* owner) {
    auto* close = engine::Button::create("btn_cancel.png");
    close->setName("closeButton");
    const engine::Size node = window.node->getContentSize();
    const engine::Size size = close->getContentSize();
    // Half a button in from the node's top right corner: a node of 640 by 1100 and a button of 80
    // by 80 give (280, 510).
    close->setPosition(node.width / 2.0f - size.width / 2.0f, node.height / 2.0f - size.height / 2.0f);
    // The pointer is copied out because `window` refers to the caller's object, which may be gone
    // by the time the button is pressed.
    engine::Node* windowNode = window.node;
    UiSupport::onRelease(close, [windowNode, owner] {
        UiSupport::playEffect("cancel.mp3");
        squashAndRemove(windowNode, owner);
    });
    window.node->addChild(close);
    return close;
}

void DebugPopupSupport::squashAndRemove(engine::Node* window, engine::Node* owner) {
    // The owner can be destroyed during the 0.05 s of the squash; the weak pointer then gives null
    // and nothing is removed.
    engine::WeakPtr<engine::Node> self(owner);
    UiSupport::squashThen(window, kSquashSeconds, [self] {
        if (engine::Node* popup = self.get()) {
            popup->removeFromParent();
        }
    });
}

float DebugPopupSupport::heightOf(const engine::Label* label) {
    // Accepts the null that addTitle() can return, so callers can lay out without a check of their
    // own.
    return label ? label->getContentSize().height : 0.0f;
}

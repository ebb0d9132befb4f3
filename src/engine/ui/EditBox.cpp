/*
 * Shows editable text, or a placeholder while the text is empty. A tap released inside the box
 * starts editing, which registers a listener for touches elsewhere and switches on the platform's
 * text input; Enter, an outside touch or leaving the scene ends it and undoes both. Typed
 * characters arrive as a custom event and deletions as key presses. Both alter text_ and then go
 * through textChanged(), which updates the labels before telling the delegate.
 */
#include "engine/ui/EditBox.h"

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/ui/UiPicture.h"

namespace engine {

namespace {
/// Space between the box's left edge and the text, in points.
constexpr float kTextPadding = 6.0f;
/// Runs before every scene-graph listener so a touch anywhere else can end editing.
constexpr int kOutsideTouchPriority = -1000;
// Out of 255, so about 63 percent: the placeholder looks fainter than typed text.
constexpr uint8_t kPlaceholderOpacity = 160;
} // namespace

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // This listener is registered with a fixed priority and not tied to a node, so it must be
    // removed by hand; its callback holds a raw pointer to the box.
    if (outsideListener_ && outsideListener_->isRegistered()) {
        // The director may already be gone at shutdown, and must not be created again just for
        // this.
        if (Director* director = Director::getInstanceIfExists()) {
            director->getEventDispatcher()->removeEventListener(outsideListener_.get());
        }
    }
}

EditBox* EditBox::create(Size size, const std::string& background) {
    auto* box = new EditBox();
    return finishCreate(box, box->initWithSize(size, background));
}

bool EditBox::initWithSize(Size size, const std::string& background) {
    if (!Widget::init()) {
        return false;
    }
    setContentSize(size);
    // Loaded as a nine-slice picture from a file. The box also works without one.
    background_ = UiPicture::create(background, false, true);
    if (background_) {
        UiPicture::fit(background_, size, true);
        addChild(background_, -1);
    }
    textListener_ = RefPtr<EventListenerCustom>(EventListenerCustom::create(
        Director::kTextInputEvent, [this](EventCustom* event) { onTextInput(event); }));
    eventDispatcher().addEventListenerWithSceneGraphPriority(textListener_.get(), this);

    keyListener_ = RefPtr<EventListenerKeyboard>(EventListenerKeyboard::create());
    keyListener_->onKeyPressed = [this](KeyCode key, Event* event) {
        // Returning before stopPropagation() leaves the key to other listeners while the box is
        // not being edited.
        if (!editing_) {
            return;
        }
        event->stopPropagation(); // keys typed into the box are not the screen's
        if (key == KeyCode::Back || key == KeyCode::Delete) {
            // Deleting in an empty box changes nothing, so the delegate is not told.
            if (text_.deleteBackward()) {
                textChanged();
            }
        } else if (key == KeyCode::Enter) {
            // endEditing() calls the delegate, which may release the box, yet it is still needed
            // for editBoxReturn(). The delegate hears the end of editing first, then the return.
            RefPtr<EditBox> keepAlive(this);
            endEditing();
            if (delegate_) {
                delegate_->editBoxReturn(this);
            }
        }
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(keyListener_.get(), this);

    // Only created here; beginEditing() registers it and endEditing() removes it.
    outsideListener_ = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    outsideListener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (editing_ && !hitTest(touch->getLocation())) {
            endEditing();
        }
        // Leaves the touch unclaimed, so the tap that ends editing still reaches whatever it
        // landed on.
        return false;
    };
    rebuildLabels();
    return true;
}

void EditBox::onExit() {
    // Otherwise text input and the outside-touch listener would stay active after the box has left
    // the scene.
    endEditing();
    Widget::onExit();
}

// Labels

void EditBox::rebuildLabels() {
    // A label's font and size are fixed at creation, so changing either comes through here, while
    // text and colour changes need only refreshLabels().
    for (Label* label : {textLabel_, placeholderLabel_}) {
        if (label) {
            label->removeFromParent();
        }
    }
    auto make = [this](const std::string& text) {
        Label* label = Label::createWithTTF(text, fontFile_, static_cast<float>(fontSize_));
        if (label) {
            // Anchored at the middle of its left edge: in a box 40 points high the text starts at
            // (6, 20).
            label->setAnchorPoint({0.0f, 0.5f});
            label->setPosition(kTextPadding, getContentSize().height * 0.5f);
            addChild(label);
        }
        return label;
    };
    textLabel_ = make(text_.getText());
    placeholderLabel_ = make(placeholder_);
    refreshLabels();
}

void EditBox::refreshLabels() {
    if (textLabel_) {
        textLabel_->setString(text_.getText());
        textLabel_->setColor(fontColor_);
        // Tests the same condition as the placeholder below, reversed, so the two never show
        // together.
        textLabel_->setVisible(!text_.empty());
    }
    if (placeholderLabel_) {
        placeholderLabel_->setString(placeholder_);
        placeholderLabel_->setColor(placeholderColor_);
        placeholderLabel_->setOpacity(kPlaceholderOpacity);
        placeholderLabel_->setVisible(text_.empty());
    }
}

void EditBox::setText(const std::string& text) {
    // Text set from code does not reach the delegate; only typing and deleting do.
    text_.setText(text);
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabels();
}

void EditBox::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile;
    rebuildLabels();
}

void EditBox::setFontSize(int size) {
    fontSize_ = size;
    rebuildLabels();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabels();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabels();
}

void EditBox::setInputMode(InputMode mode) {
    text_.setInputMode(mode);
    // Puts the present text through setText() again under the new mode; the labels then show the
    // result.
    text_.setText(text_.getText());
    refreshLabels();
}

void EditBox::setMaxLength(int maxLength) {
    text_.setMaxLength(maxLength);
    // As with the input mode, the present text is set again under the new limit.
    text_.setText(text_.getText());
    refreshLabels();
}

// Editing

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    // Read before the base class handles the release, which may reset the pressed state.
    bool wasPressed = isPressed();
    bool inside = wasPressed && isHighlighted();
    RefPtr<EditBox> keepAlive(this);
    Widget::onTouchEnded(touch, event);
    // The base call may run callbacks that take the box out of the scene, and editing must not
    // start then.
    if (inside && isRunning()) {
        beginEditing();
    }
}

void EditBox::beginEditing() {
    if (editing_) {
        return;
    }
    // Set before the delegate is called, so a nested beginEditing() returns at once.
    editing_ = true;
    if (!outsideListener_->isRegistered()) {
        eventDispatcher().addEventListenerWithFixedPriority(outsideListener_.get(), kOutsideTouchPriority);
    }
    Director::getInstance()->getPlatform().setTextInputActive(true);
    if (delegate_) {
        delegate_->editBoxEditingDidBegin(this);
    }
}

void EditBox::endEditing() {
    if (!editing_) {
        return;
    }
    // Cleared first, so a delegate that removes the box, and so triggers onExit(), does not end
    // editing twice.
    editing_ = false;
    if (Director* director = Director::getInstanceIfExists()) {
        if (outsideListener_->isRegistered()) {
            director->getEventDispatcher()->removeEventListener(outsideListener_.get());
        }
        director->getPlatform().setTextInputActive(false);
    }
    if (delegate_) {
        RefPtr<EditBox> keepAlive(this);
        delegate_->editBoxEditingDidEnd(this);
    }
}

void EditBox::onTextInput(EventCustom* event) {
    // The sender must attach a std::string, as the cast cannot check the type.
    const auto* typed = static_cast<const std::string*>(event->getUserData());
    // Each box listens for this event, so one that is not being edited has to ignore it.
    if (!editing_ || !typed) {
        return;
    }
    if (text_.insert(*typed)) {
        textChanged();
    }
}

void EditBox::textChanged() {
    refreshLabels();
    if (delegate_) {
        // Keeps the box alive until the call returns, even if the delegate removes it.
        RefPtr<EditBox> keepAlive(this);
        delegate_->editBoxTextChanged(this, text_.getText());
    }
}

void EditBox::describe(NodeDescription& description) const {
    Widget::describe(description);
    description.add("text", text_.getText());
    description.add("placeholder", placeholder_);
    description.add("editing", editing_);
}

} // namespace engine

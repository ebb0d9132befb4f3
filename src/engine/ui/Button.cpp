/*
 * Draws a button as a face node that holds up to three state pictures and a title, with at most
 * one picture visible at a time. Loading a picture, switching nine-slice mode or resizing ends in
 * layoutFace(), which fits everything to the current size and then calls updateLook(). That method
 * works out visibility, tint and zoom afresh from the widget's state, so a mere state change needs
 * nothing else. The picture names are remembered, which lets the pictures be made again when the
 * nine-slice settings change.
 */
#include "engine/ui/Button.h"

#include "engine/core/NodeDescription.h"
#include "engine/render/Label.h"
#include "engine/ui/UiPicture.h"

namespace engine {

namespace {
// Keeps the title above the pictures, even ones added to the face after it.
constexpr int kTitleZ = 10;
}

Button* Button::create() {
    auto* button = new Button();
    return finishCreate(button, button->init());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) {
        button->loadTextures(normal, pressed, disabled, type);
    }
    return button;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    face_ = Node::create();
    face_->setAnchorPoint({0.5f, 0.5f});
    face_->setCascadeOpacityEnabled(true);
    face_->setCascadeColorEnabled(true);
    // Order -1 puts the face behind children added to the button with the default order.
    addChild(face_, -1);
    return true;
}

// Pictures

Node* Button::makePicture(Node* old, const PictureSource& source) {
    // The old picture may be destroyed here, so callers must overwrite their pointer with the
    // result, which is null when no picture could be made.
    if (old) {
        old->removeFromParent();
    }
    Node* picture = UiPicture::create(source.name, source.type == TextureResType::PLIST, scale9_, capInsets_);
    if (picture) {
        face_->addChild(picture);
    }
    return picture;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normalSource_ = {name, type};
    normal_ = makePicture(normal_, normalSource_);
    // In nine-slice mode a size that is already set wins. The base class setter is called because
    // this class's own ignores sizes outside that mode once a normal picture exists.
    if (normal_ && (!scale9_ || getContentSize() == Size())) {
        Widget::setContentSize(UiPicture::originalSize(normal_));
    }
    layoutFace();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressedSource_ = {name, type};
    pressed_ = makePicture(pressed_, pressedSource_);
    layoutFace();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabledSource_ = {name, type};
    disabled_ = makePicture(disabled_, disabledSource_);
    layoutFace();
}

// The new pictures are neither fitted nor hidden yet, so callers must run layoutFace() afterwards.
void Button::reloadPictures() {
    normal_ = makePicture(normal_, normalSource_);
    pressed_ = makePicture(pressed_, pressedSource_);
    disabled_ = makePicture(disabled_, disabledSource_);
}

void Button::setScale9Enabled(bool enabled) {
    if (scale9_ == enabled) {
        return;
    }
    // Must change before the reload, since makePicture() reads it. Switching the mode off also
    // drops a stretched size: a 200x60 button with an 80x40 normal picture goes back to 80x40.
    scale9_ = enabled;
    reloadPictures();
    if (normal_ && (!scale9_ || getContentSize() == Size())) {
        Widget::setContentSize(UiPicture::originalSize(normal_));
    }
    layoutFace();
}

void Button::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    // Outside nine-slice mode the insets are only stored, and they apply once the mode is switched
    // on.
    if (scale9_) {
        reloadPictures();
        layoutFace();
    }
}

void Button::setContentSize(const Size& size) {
    // A button without a normal picture accepts a size in either mode.
    if (scale9_ || !normal_) {
        Widget::setContentSize(size);
    }
    layoutFace();
}

void Button::fitPicture(Node* picture) {
    if (!picture) {
        return;
    }
    // Stretched to the button's size in nine-slice mode; otherwise each picture keeps its own size.
    UiPicture::fit(picture, getContentSize(), scale9_);
}

void Button::layoutFace() {
    // The face is null until init() creates it.
    if (!face_) {
        return;
    }
    Size size = getContentSize();
    face_->setContentSize(size);
    face_->setPosition(size.width * 0.5f, size.height * 0.5f);
    fitPicture(normal_);
    fitPicture(pressed_);
    fitPicture(disabled_);
    if (title_) {
        title_->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    updateLook();
}

// Looks

const char* Button::currentLook() const {
    // The disabled state outranks a press, and a press without a pressed picture falls back to
    // "normal".
    bool disabledLook = !isEnabled() || !isBright();
    if (disabledLook) {
        return disabled_ ? "disabled" : "tinted";
    }
    return (isHighlighted() && pressed_) ? "pressed" : "normal";
}

void Button::updateLook() {
    // Held as a std::string so that == compares the characters and not the pointers.
    std::string look = currentLook();
    // Serves both "normal" and "tinted". When it is null, the other pictures are hidden as well.
    Node* shown = normal_;
    if (look == "disabled") {
        shown = disabled_;
    } else if (look == "pressed") {
        shown = pressed_;
    }
    for (Node* picture : {normal_, pressed_, disabled_}) {
        if (picture) {
            picture->setVisible(picture == shown);
        }
    }
    // White is set again for every other look, or the grey would stay after the button is enabled.
    if (normal_) {
        normal_->setColor(look == "tinted" ? kDisabledTint : Color3B::white());
    }
    // The scale is set outright, so repeated calls do not add up: a zoom of 0.1 gives 1.1 while
    // held and 1.0 after.
    bool zoomed = pressedAction_ && isHighlighted() && isEnabled();
    face_->setScale(zoomed ? 1.0f + zoom_ : 1.0f);
}

void Button::onPressStateChanged() {
    updateLook();
}
void Button::onLookChanged() {
    updateLook();
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedAction_ = enabled;
    updateLook();
}

// Title

void Button::ensureTitle() {
    if (title_) {
        return;
    }
    title_ = Label::createWithTTF("", titleFont_, titleFontSize_, Size(0, 0), TextHAlignment::Center,
                                  TextVAlignment::Center);
    // The title stays null on failure, and the next title setter tries again.
    if (!title_) {
        return;
    }
    title_->setAnchorPoint({0.5f, 0.5f});
    title_->setColor(titleColor_);
    face_->addChild(title_, kTitleZ);
    // Centres the new label on the face.
    layoutFace();
}

void Button::setTitleText(const std::string& text) {
    ensureTitle();
    if (title_) {
        title_->setString(text);
    }
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontFile) {
    // An unchanged font is skipped only when a title exists; otherwise the call goes on to create
    // one.
    if (fontFile == titleFont_ && title_) {
        return;
    }
    titleFont_ = fontFile;
    // A label's font is fixed at creation: make the title again with the same text.
    std::string text = getTitleText();
    // The text was copied first because the label goes away here. setTitleText() then builds a new
    // one through ensureTitle(), which applies the stored font, size and colour.
    if (title_) {
        title_->removeFromParent();
        title_ = nullptr;
    }
    setTitleText(text);
}

void Button::setTitleFontSize(float size) {
    if (size == titleFontSize_ && title_) {
        return;
    }
    titleFontSize_ = size;
    // Size is fixed at creation like the font, so the title is rebuilt the same way.
    std::string text = getTitleText();
    if (title_) {
        title_->removeFromParent();
        title_ = nullptr;
    }
    setTitleText(text);
}

void Button::setTitleColor(const Color3B& color) {
    // Stored first so that a label created by ensureTitle(), now or in a later rebuild, gets this
    // colour.
    titleColor_ = color;
    ensureTitle();
    if (title_) {
        title_->setColor(color);
    }
}

void Button::describe(NodeDescription& description) const {
    Widget::describe(description);
    description.add("text", getTitleText());
    description.add("look", currentLook());
}

} // namespace engine

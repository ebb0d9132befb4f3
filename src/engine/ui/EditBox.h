#pragma once

#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/EditBoxText.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class EventCustom;
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;

/// A single-line text entry: a stretched background picture, the text in a TTF font, and a dimmer
/// placeholder while the text is empty.
///
/// A tap on the box starts editing: the platform's text input is switched on and typed text (the
/// Director's text-input event) is filtered by the input mode and cut at the maximum length in code
/// points. Backspace (the Back and Delete keys while editing) removes one code point; Enter ends
/// editing with "return"; a touch outside the box ends editing. Invalid UTF-8 is dropped.
class EditBox : public Widget {
public:
    using InputMode = EditBoxText::InputMode;
    enum class ReturnType { DEFAULT, DONE };

    /// `background` is a file ("" for none), stretched to `size` (points).
    static EditBox* create(Size size, const std::string& background);
    bool initWithSize(Size size, const std::string& background);
    void onExit() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_.getText(); }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFontName(const std::string& fontFile);
    void setFontSize(int size);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    void setInputMode(InputMode mode);
    /// In code points; <= 0 is unlimited.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return text_.getMaxLength(); }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_; }

    Label* getTextLabel() const { return textLabel_; }
    Label* getPlaceholderLabel() const { return placeholderLabel_; }
    void describe(NodeDescription& description) const override;

protected:
    EditBox();
    ~EditBox() override;

    void onTouchEnded(Touch* touch, Event* event) override;

private:
    void rebuildLabels();
    void refreshLabels();
    void onTextInput(EventCustom* event);
    void textChanged();

    EditBoxText text_;
    std::string placeholder_;
    std::string fontFile_;
    int fontSize_ = 20;
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_{128, 128, 128};
    ReturnType returnType_ = ReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    Node* background_ = nullptr;
    Label* textLabel_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    RefPtr<EventListenerCustom> textListener_;
    RefPtr<EventListenerKeyboard> keyListener_;
    RefPtr<EventListenerTouchOneByOne> outsideListener_;
    bool editing_ = false;
};

} // namespace engine

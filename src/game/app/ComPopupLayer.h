#pragma once

#include "engine/core/LayerColor.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class Button;
} // namespace engine

class ComPopupLayerDelegate;

/// The kinds of the common dialog; each decides the title, the confirming button and the message size.
enum class ComPopupType {
    Info = 1,
    Confirm = 2,
    ConfirmChange = 3,
    Error = 4,
    Warning = 5,
    Review = 6,
    Unlock = 7,
    LoginBonus = 8,
};

/// The game's message dialog: a dark layer over the whole screen that swallows every touch, with a
/// framed window showing a title, a message, at most one confirming button and a close button.
///
/// The owner creates it with create(type, message), sets itself as delegate and adds it as a child.
/// The confirming button reports true at once and removes the dialog; the close button squashes the
/// window for 0.05 s, then reports false and removes the dialog. Once either button has been
/// released both are dead, so the delegate hears at most one answer. Main thread only.
class ComPopupLayer : public engine::LayerColor {
public:
    /// Seconds of the close button's vertical squash before the answer.
    static constexpr float kCloseSquashSeconds = 0.05f;
    static constexpr const char* kFontFile = "PixelMplus12-Bold.ttf";

    /// An empty dialog (no window yet); null on failure.
    static ComPopupLayer* create();
    /// A dialog of `type` showing `message`; null on failure.
    static ComPopupLayer* create(ComPopupType type, const std::string& message);

    bool init() override;
    /// Builds the window; called once, by create(type, message).
    void setup(ComPopupType type, const std::string& message);

    virtual ComPopupLayerDelegate* getDelegate() const { return delegate_; }
    /// Not owned: the delegate must outlive the dialog, or remove the dialog first.
    virtual void setDelegate(ComPopupLayerDelegate* delegate) { delegate_ = delegate; }

    /// The window node holding every visible part but the dark background.
    engine::Node* getWindow() const { return window_; }
    /// The confirming button, or null when the kind has none.
    engine::Button* getOkButton() const { return okButton_; }
    engine::Button* getCloseButton() const { return closeButton_; }
    /// True once a button has been released and the dialog is on its way out.
    bool isClosing() const { return closing_; }

    /// Message size in design points for a kind (before the layout factor).
    static float messageSizeFor(ComPopupType type);

protected:
    ComPopupLayer() = default;
    ~ComPopupLayer() override;

    void onOkTouched();
    void onCloseTouched();
    void notifyCancelAndClose();

private:
    /// Marks the dialog as closing and silences both buttons; false when it already was.
    bool beginClosing();

    ComPopupLayerDelegate* delegate_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::Node* window_ = nullptr;
    engine::Button* okButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    bool closing_ = false;
};

#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/side/EventCheckDelegate.h"
#include "game/scenes/side/TextEditPopupType.h"
#include "game/talk/ModalTouchListener.h"

#include <memory>
#include <string>
#include <vector>

class EventCheckManager;

namespace engine {
class EditBox;
class Node;
} // namespace engine

/// The entry popup over a dark veil that swallows every touch: a level or a gold amount for the
/// debug menu, or a compensation code whose gold the web server names. Japanese only. Main thread
/// only.
class TextEditPopupLayer : public engine::LayerColor, public EventCheckDelegate {
public:
    /// The largest grant a code may give: the gold entry's own maximum.
    static constexpr int kMaxGrant = 999999999;

    static TextEditPopupLayer* create(TextEditPopupType type);
    ~TextEditPopupLayer() override;
    bool init() override;
    void setup(TextEditPopupType type);

    /// The confirm button's action on the typed text.
    void updateValue(const std::string& text);
    void callbackHotenCheck(int amount) override;

    engine::EditBox* getEditBox() const { return editBox_; }
    size_t pendingCount() const { return pending_.size(); }

protected:
    TextEditPopupLayer() : touchListener_(this) {}

private:
    struct TypeText;
    static TypeText textFor(TextEditPopupType type);
    void addConfirmButton(engine::Node* panel, float frameHeight, float a);
    void addCloseButton(engine::Node* panel);
    void detachPending();
    void close();

    ModalTouchListener touchListener_;
    TextEditPopupType type_ = Compensation;
    /// Checkers waiting for their reply; the requests own them.
    std::vector<std::weak_ptr<EventCheckManager>> pending_;
    engine::EditBox* editBox_ = nullptr;
    bool closed_ = false;
};

#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/talk/MessageAdvanceData.h"
#include "game/talk/MessageData.h"

#include <string>
#include <vector>

/// The HUD's queue of messages for the next play frame, one reference each.
using MessageQueue = std::vector<engine::RefPtr<MessageAdvanceData>>;

/// The stage's stacked message windows under the HUD's gauges. Each queued message becomes a window
/// at the bottom of the stack; a window lives 150 steps of the play loop, then shrinks away and the
/// windows below slide up into its slot. The stack has no upper bound.
///
/// The manager sits at (W / 2, y) of its parent; slot k is (0, −int(1.1 h) × k) in it. Sizes are
/// points. Main thread only.
class MessageManager : public engine::Node {
public:
    static constexpr const char* kFrameFile = "message_window_frame.png";
    static constexpr float kOpenSeconds = 0.1f;
    static constexpr float kCloseSeconds = 0.1f;
    static constexpr float kSlideSeconds = 0.2f;

    /// A manager for windows of height `h` (points; h <= 0 is taken as 1) at height `y`.
    static MessageManager* create(float y, float h);
    void setup(float y, float h);

    /// One play step: ages the shown windows (closing those whose time is up and sliding the rest
    /// up), opens a window for each queued message in order, and empties the queue.
    void showWindow(MessageQueue& queue);

    float getWindowHeight() const { return windowHeight_; }
    /// The distance between two slots: int(1.1 × h).
    int getStep() const;
    /// The windows on screen, top first.
    const std::vector<engine::RefPtr<MessageData>>& getShown() const { return shown_; }

protected:
    MessageManager() = default;

private:
    void ageAndClose();
    engine::Node* buildWindow(const MessageAdvanceData& message, int slot);
    void addPart(engine::Node* window, FileLoadType type, const std::string& file, const std::string& text,
                 bool leftHalf, bool twoParts);
    void removeClosedWindow(engine::Node* window);

    float windowHeight_ = 1.0f;
    std::vector<engine::RefPtr<MessageData>> shown_;
};

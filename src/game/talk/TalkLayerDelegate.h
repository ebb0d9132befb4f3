#pragma once

/// Hears the end of a story talk. Openers set themselves on the talk overlay; not owned by it.
class TalkLayerDelegate {
public:
    virtual ~TalkLayerDelegate() = default;
    /// Called once when the talk `talkId` has ended (after it was recorded as seen).
    virtual void callbackTalkLayer(int talkId) { (void)talkId; }
};

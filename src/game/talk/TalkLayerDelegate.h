#pragma once

/// Temporary stand-in until the talk overlay lands.
class TalkLayerDelegate {
public:
    virtual ~TalkLayerDelegate() = default;
    virtual void callbackTalkLayer(int talkId) { (void)talkId; }
};

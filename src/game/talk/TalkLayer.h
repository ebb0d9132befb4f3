#pragma once

#include "engine/core/Layer.h"

class TalkLayerDelegate;

/// Temporary stand-in until the talk overlay lands: create gives null.
class TalkLayer : public engine::Layer {
public:
    static TalkLayer* create(int world, int talkId);
    void setDelegate(TalkLayerDelegate* delegate) { delegate_ = delegate; }

private:
    TalkLayerDelegate* delegate_ = nullptr;
};

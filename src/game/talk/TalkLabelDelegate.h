#pragma once

#include "game/talk/TalkTypes.h"

/// Hears the typewriter label: TalkMessageEffectEnd once the whole line shows.
class TalkLabelDelegate {
public:
    virtual ~TalkLabelDelegate() = default;
    virtual void callbackTalkLabel(TalkMessageEffectType type) { (void)type; }
};

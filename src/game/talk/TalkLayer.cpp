#include "game/talk/TalkLayer.h"

TalkLayer* TalkLayer::create(int world, int talkId) {
    (void)world;
    (void)talkId;
    return nullptr;
}

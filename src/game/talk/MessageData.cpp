/*
 * Creates window records and counts their age, one frame per call.
 */
#include "game/talk/MessageData.h"

MessageData* MessageData::create() {
    auto* data = new MessageData();
    return engine::finishCreate(data, true);
}

bool MessageData::isFinishViewr() {
    ++currentFps_;
    return currentFps_ >= kLifeFrames;
}

/*
 * Advances two independent frame counters, one call per frame, and compares each with its limit.
 */
#include "game/stage/actors/SkillResultData.h"

SkillResultData* SkillResultData::create() {
    return engine::finishCreate(new SkillResultData(), true);
}

bool SkillResultData::isFinishProgress() {
    ++currentDurationFps;
    return currentDurationFps >= maxDurationFps;
}

bool SkillResultData::isMarginProgress() {
    ++currentMarginFps;
    // Strictly greater, unlike the duration: a margin of 3 first gives true on the fourth call.
    return currentMarginFps > marginFps;
}

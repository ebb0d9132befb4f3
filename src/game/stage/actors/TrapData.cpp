/*
 * Turns a row of the trap table into a frame counter that restarts each time it fires.
 */
#include "game/stage/actors/TrapData.h"

#include "engine/core/Log.h"
#include "game/data/TrapController.h"

TrapData* TrapData::create(TrapType type) {
    auto* data = new TrapData();
    data->setup(type);
    return engine::finishCreate(data, true);
}

void TrapData::setup(TrapType type) {
    TrapParamData row = TrapController::getTrapData(type);
    if (row.id != type) {
        ENGINE_LOG_WARN("TrapData", "no trap row for type %d: the floor does nothing", type);
    }
    addHp = row.addHp;
    maxInvokeFps = row.maxInvokeFps;
    currentInvokeFps = 0;
}

bool TrapData::isInvoke() {
    ++currentInvokeFps;
    // With a maximum of 3, successive calls give false, false, true, and then the count starts
    // again from 0.
    if (currentInvokeFps < maxInvokeFps) {
        return false;
    }
    currentInvokeFps = 0;
    return true;
}

/*
 * Creates empty message records and hands them out autoreleased.
 */
#include "game/talk/MessageAdvanceData.h"

MessageAdvanceData* MessageAdvanceData::create() {
    auto* data = new MessageAdvanceData();
    return engine::finishCreate(data, true);
}

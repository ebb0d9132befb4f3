/*
 * Manages the one shared id-based engine: made lazily, replaceable through setInstance(), and
 * ended before it is destroyed.
 */
#include "engine/audio/IdAudioEngine.h"

#include "engine/audio/RecordingIdAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/InstanceSlot.h"

namespace engine {

namespace {

// Looks the Director up without creating one; when there is none, as may happen during teardown,
// the task is dropped.
void postToDirector(std::function<void()> task) {
    if (Director* director = Director::getInstanceIfExists()) {
        director->postTask(std::move(task));
    }
}

} // namespace

IdAudioEngine* IdAudioEngine::getInstance() {
    auto& slot = instanceSlot<IdAudioEngine>();
    if (!slot) {
        slot = std::make_unique<RecordingIdAudioEngine>(postToDirector);
    }
    return slot.get();
}

IdAudioEngine* IdAudioEngine::getInstanceIfExists() {
    return instanceSlot<IdAudioEngine>().get();
}

void IdAudioEngine::setInstance(std::unique_ptr<IdAudioEngine> engine) {
    instanceSlot<IdAudioEngine>() = std::move(engine);
}

void IdAudioEngine::destroyInstance() {
    auto& slot = instanceSlot<IdAudioEngine>();
    if (slot) {
        // end() runs while the slot still holds the engine, so a lookup made during it finds this
        // instance and creates no second one.
        slot->end();
        slot.reset();
    }
}

} // namespace engine

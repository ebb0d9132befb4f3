#include "engine/core/AutoreleasePool.h"

#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) {
        objects_.push_back(object);
    }
}

size_t AutoreleasePool::drain() {
    // Destructors may autorelease more objects (a dying scene's children); keep going until empty.
    size_t released = 0;
    draining_ = true;
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
        released += batch.size();
    }
    draining_ = false;
    return released;
}

} // namespace engine

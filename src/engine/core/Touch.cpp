/*
 * Builds touches and, on each move, keeps the replaced location so getDelta() spans one move.
 */
#include "engine/core/Touch.h"

namespace engine {

Touch* Touch::create(int id, Vec2 location) {
    Touch* touch = new Touch(id, location);
    return finishCreate(touch, true);
}

void Touch::moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
}

} // namespace engine

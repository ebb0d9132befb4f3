/*
 * Maps the touch into the target's own space, where the content rectangle starts at 0,0, so even a
 * rotated or scaled node needs just four range checks.
 */
#include "game/app/TZTouchUtils.h"

#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"

bool TZTouchUtils::isTouchEvent(engine::Touch& touch, engine::Event& event) {
    engine::Node* target = event.getCurrentTarget();
    if (!target) {
        return false;
    }
    engine::Vec2 local = target->convertToNodeSpace(touch.getLocation());
    engine::Size size = target->getContentSize();
    return local.x >= 0.0f && local.x <= size.width && local.y >= 0.0f && local.y <= size.height;
}

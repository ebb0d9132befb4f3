/*
 * Stores both kinds of function as one that takes a node, and calls it from update() while the
 * action has a target.
 */
#include "engine/core/actions/CallFunc.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback) {
    // An empty function must stay empty: wrapped in the lambda below it would look callable, pass
    // the check in update() and throw when called.
    if (!callback) {
        return autoreleased(new CallFunc(nullptr));
    }
    return autoreleased(new CallFunc([fn = std::move(callback)](Node*) { fn(); }));
}

CallFunc* CallFunc::create(std::function<void(Node*)> callback) {
    return autoreleased(new CallFunc(std::move(callback)));
}

CallFunc* CallFunc::clone() const {
    return create(callback_);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float) {
    if (!target_ || !callback_) {
        return;
    }
    // A copy, so the call is safe even if it drops the last reference to this action.
    std::function<void(Node*)> callback = callback_;
    // Caught here, so a throwing function doesn't reach ActionManager, which would remove the
    // whole action around it.
    try {
        callback(target_);
    } catch (const std::exception& e) {
        ENGINE_LOG_ERROR("actions", "call-back action threw: %s", e.what());
    } catch (...) {
        ENGINE_LOG_ERROR("actions", "call-back action threw a non-standard exception");
    }
}

} // namespace engine

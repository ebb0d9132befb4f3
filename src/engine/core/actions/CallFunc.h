#pragma once

#include "engine/core/actions/Action.h"

#include <functional>

namespace engine {

/// Calls a function once, at once (inside a sequence: when the sequence reaches it). The function
/// may be given the node the action runs on. It is not called once the node has been cleaned up or
/// the action removed. An exception escaping it is caught and logged.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    /// The variant given its node.
    static CallFunc* create(std::function<void(Node*)> callback);

    /// A copy holds a copy of the function (and of what it captured by value).
    CallFunc* clone() const override;
    /// A call cannot be undone; the reverse is a copy.
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    explicit CallFunc(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}

private:
    std::function<void(Node*)> callback_;
};

} // namespace engine

#pragma once

#include "engine/core/Node.h"

#include <functional>

namespace engine {

/// One item of a Menu: a node with an activation call-back. The menu selects it while a touch holds
/// it and activates it when the touch is released on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override;

    /// Null: activation does nothing.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// A tap: calls the call-back (the item may be removed inside it).
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

protected:
    MenuItem() = default;
    void invokeCallback();

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

} // namespace engine

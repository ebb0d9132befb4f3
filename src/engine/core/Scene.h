#pragma once

#include "engine/core/Node.h"

namespace engine {

/// The root of a screen: a node as large as the window, sitting at the window's origin by its
/// lower-left corner. The Director runs one scene at a time.
class Scene : public Node {
public:
    /// An autoreleased scene with the window's size; null when init() fails.
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine

#pragma once

#include <memory>

namespace engine {

/// The slot holding the one process-wide instance of a service `T` (empty until the service makes
/// or is given one). Each service's getInstance/setInstance/destroyInstance work on it, so every
/// singleton of the engine keeps its instance the same way. Main thread only, like the services.
template <class T> std::unique_ptr<T>& instanceSlot() {
    static std::unique_ptr<T> instance;
    return instance;
}

} // namespace engine

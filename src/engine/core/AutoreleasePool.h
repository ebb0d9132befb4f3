#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// The one autorelease pool of the process. `Ref::autorelease()` hands a reference to it; the
/// Director drains it at the end of every main-loop pass (the last phase), which is when objects
/// nobody retained die. Removed nodes and replaced scenes are handed to the pool too, so an object
/// removed inside its own call-back stays valid until the pass ends. Main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    /// Releases every pooled reference, including ones added by destructors running meanwhile.
    /// Returns how many references were released.
    size_t drain();
    size_t size() const { return objects_.size(); }
    /// True while drain() runs.
    bool isDraining() const { return draining_; }

private:
    AutoreleasePool() = default;

    std::vector<Ref*> objects_;
    bool draining_ = false;
};

} // namespace engine

#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace engine {

/// Base of every reference-counted engine object (nodes, actions, textures, listeners...).
///
/// Lifetime: a new object starts with a count of 1 owned by whoever made it. `create()` functions
/// call autorelease(), handing that first reference to the autorelease pool, which releases it at the
/// end of the current main-loop pass; whoever wants to keep the object retains it (adding a child,
/// running an action and storing in a RefPtr all do). retain/release are main-thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Drops one reference; the object is deleted when the count reaches 0.
    void release();
    /// Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

    /// Number of Ref objects alive in the process (for leak checks in tests).
    static long liveObjectCount();
    /// Live objects per demangled class name. Filled in debug builds only (empty in release).
    static std::map<std::string, long> liveObjectCountByType();
    /// Makes the calling thread the one retain/release must run on (checked in debug builds).
    /// The Director calls it when it is made; before that nothing is checked.
    static void setMainThread();

protected:
    Ref();
    virtual ~Ref();

private:
    template <typename T> friend class WeakPtr;

    unsigned refCount_ = 1;
    /// Shared with weak handles; cleared when this object dies.
    mutable std::shared_ptr<Ref*> weakSlot_;
};

/// Logs that `className` failed to initialise (the create idiom's failure path).
void logCreateFailure(const char* className);

/// The create idiom: `T* t = new T(); return finishCreate(t, t->init());`. On success the object is
/// autoreleased and returned; on failure the half-built object is destroyed (its destructor must
/// cope with partial init), the class is logged and null returned.
template <typename T> T* finishCreate(T* object, bool initialised) {
    if (!object) {
        return nullptr;
    }
    if (!initialised) {
        logCreateFailure(typeid(*object).name());
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// An owning handle: holds one reference while it points at an object.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : ptr_(p) {
        if (ptr_) {
            ptr_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <typename U> RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(ptr_, o.ptr_);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(ptr_, nullptr)) {
            p->release();
        }
    }
    /// Takes over a reference the caller already owns (no extra retain).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.ptr_ = p;
        return r;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const RefPtr& o) const { return ptr_ == o.ptr_; }
    bool operator==(const T* p) const { return ptr_ == p; }

private:
    T* ptr_ = nullptr;
};

/// A non-owning handle that reads null once its object has died. For delegates that may die first.
template <typename T> class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* p) {
        if (p) {
            if (!p->weakSlot_) {
                p->weakSlot_ = std::make_shared<Ref*>(p);
            }
            slot_ = p->weakSlot_;
            typed_ = p;
        }
    }
    /// The object, or null when it has died (or none was given).
    T* get() const { return (slot_ && *slot_) ? typed_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        slot_.reset();
        typed_ = nullptr;
    }

private:
    std::shared_ptr<Ref*> slot_;
    T* typed_ = nullptr;
};

} // namespace engine

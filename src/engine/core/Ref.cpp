/*
 * Counts references and deletes an object when its last one goes, while tracking what is alive for
 * leak checks. An atomic total covers every object, and debug builds also keep a set of pointers
 * that yields counts per class. Retain, release and autorelease check the calling thread in debug
 * builds once setMainThread() has run.
 */
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <thread>
#include <typeinfo>
#include <unordered_set>

namespace engine {

namespace {
std::atomic<long> g_liveObjects{0};
std::thread::id g_mainThread;
bool g_mainThreadSet = false;

#ifndef NDEBUG
// Debug builds remember every live object so leak checks can say which classes are left.
std::unordered_set<const Ref*>& liveSet() {
    static std::unordered_set<const Ref*> set;
    return set;
}
#endif

void checkThread() {
#ifndef NDEBUG
    assert(!g_mainThreadSet || std::this_thread::get_id() == g_mainThread);
#endif
}

std::string demangle(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && plain) ? plain : mangled;
    std::free(plain);
    return result;
}
} // namespace

Ref::Ref() {
    ++g_liveObjects;
#ifndef NDEBUG
    // The set has no lock, so objects built on other threads are left out and per-type counts can
    // sum to less than the total.
    if (!g_mainThreadSet || std::this_thread::get_id() == g_mainThread) {
        liveSet().insert(this);
    }
#endif
}

Ref::~Ref() {
    // Weak handles share this slot and may outlive the object; clearing it makes their get()
    // return null.
    if (weakSlot_) {
        *weakSlot_ = nullptr;
    }
    --g_liveObjects;
#ifndef NDEBUG
    liveSet().erase(this);
#endif
}

void Ref::retain() {
    checkThread();
    ++refCount_;
}

void Ref::release() {
    checkThread();
    // The count is also 0 while the destructor runs, so a release from there can't start a second
    // delete.
    if (refCount_ == 0) {
        ENGINE_LOG_ERROR("ref", "release of an object whose count is already 0");
        return;
    }
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    checkThread();
    AutoreleasePool::instance().add(this);
    return this;
}

void logCreateFailure(const char* className) {
    ENGINE_LOG_ERROR("ref", "%s failed to initialise; create() returns null", demangle(className).c_str());
}

long Ref::liveObjectCount() {
    return g_liveObjects.load();
}

std::map<std::string, long> Ref::liveObjectCountByType() {
    std::map<std::string, long> counts;
#ifndef NDEBUG
    for (const Ref* object : liveSet()) {
        ++counts[demangle(typeid(*object).name())];
    }
#endif
    return counts;
}

void Ref::setMainThread() {
    g_mainThread = std::this_thread::get_id();
    g_mainThreadSet = true;
}

} // namespace engine

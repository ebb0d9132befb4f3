/*
 * Answers Java-style calls from a handler table and runs registered native call-backs through the
 * poster. The callStatic methods go through dispatch, which journals the call before its handler
 * runs and reports whether one was found. Natives travel the other way: registerNative stores a
 * function, and invokeNative looks it up and posts it. That table has its own mutex because
 * invokeNative may come from another thread, while handlers_ has none.
 */
#include "engine/host/DesktopJavaBridge.h"

#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kTag = "host";
}

DesktopJavaBridge::DesktopJavaBridge(HostJournal& journal, HostPoster poster)
    : journal_(journal), poster_(std::move(poster)) {}

// Tests for text and int first, which leaves float for std::get; a further type added to JavaArg
// without a test here would make it throw bad_variant_access.
std::string DesktopJavaBridge::argumentText(const JavaArg& arg) {
    if (const auto* s = std::get_if<std::string>(&arg)) {
        return *s;
    }
    if (const auto* i = std::get_if<int>(&arg)) {
        return std::to_string(*i);
    }
    return JsonWriter::formatFloat(std::get<float>(arg));
}

void DesktopJavaBridge::setHandler(const std::string& classPath, const std::string& name,
                                   const std::string& signature, Handler handler) {
    handlers_[Key{classPath, name, signature}] = std::move(handler);
}

void DesktopJavaBridge::removeHandler(const std::string& classPath, const std::string& name,
                                      const std::string& signature) {
    handlers_.erase(Key{classPath, name, signature});
}

bool DesktopJavaBridge::hasStaticMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature) const {
    return handlers_.count(Key{classPath, name, signature}) > 0;
}

bool DesktopJavaBridge::dispatch(const std::string& classPath, const std::string& name,
                                 const std::string& signature, const std::vector<JavaArg>& args,
                                 Answer& answer) {
    HostCall call{classPath, name, signature, {}, false};
    call.args.reserve(args.size());
    for (const JavaArg& arg : args) {
        call.args.push_back(argumentText(arg));
    }
    auto handler = handlers_.find(Key{classPath, name, signature});
    // A key holding an empty function counts as not found, so it is not called.
    call.found = handler != handlers_.end() && handler->second;
    // The level is tested first so that describe builds no text when debug lines are off.
    if (Log::minimumLevel() <= LogLevel::Debug) {
        ENGINE_LOG_DEBUG(kTag, "java call %s", HostJournal::describe(call).c_str());
    }
    // Appended before the handler runs, so calls the handler makes itself come later in the
    // journal. call is moved from here and must not be read afterwards.
    journal_.append(std::move(call));
    if (handler == handlers_.end() || !handler->second) {
        return false;
    }
    answer = handler->second(args);
    return true;
}

void DesktopJavaBridge::callStaticVoid(const std::string& classPath, const std::string& name,
                                       const std::string& signature, const std::vector<JavaArg>& args) {
    Answer answer;
    dispatch(classPath, name, signature, args, answer);
}

// False can mean a missing handler as well as a false answer; the journal entry's found field
// tells them apart.
bool DesktopJavaBridge::callStaticBool(const std::string& classPath, const std::string& name,
                                       const std::string& signature, const std::vector<JavaArg>& args) {
    Answer answer;
    return dispatch(classPath, name, signature, args, answer) && answer.flag;
}

std::string DesktopJavaBridge::callStaticString(const std::string& classPath, const std::string& name,
                                                const std::string& signature,
                                                const std::vector<JavaArg>& args) {
    Answer answer;
    return dispatch(classPath, name, signature, args, answer) ? answer.text : std::string();
}

void DesktopJavaBridge::registerNative(const std::string& classPath, const std::string& name,
                                       const std::string& signature, std::function<void()> function) {
    // The prefix keeps registrations apart from calls, so callsTo needs it in front of the name.
    // The entry is written before the lock is taken, so the two mutexes are not held together.
    journal_.append(HostCall{classPath, "registerNatives:" + name, signature, {}, true});
    std::lock_guard<std::mutex> lock(natives_->mutex);
    natives_->functions[Key{classPath, name, signature}] = std::move(function);
}

bool DesktopJavaBridge::hasNative(const std::string& classPath, const std::string& name,
                                  const std::string& signature) const {
    std::lock_guard<std::mutex> lock(natives_->mutex);
    return natives_->functions.count(Key{classPath, name, signature}) > 0;
}

void DesktopJavaBridge::invokeNative(const std::string& classPath, const std::string& name,
                                     const std::string& signature) {
    if (!poster_) {
        ENGINE_LOG_WARN(kTag, "native %s%s fired with no main loop to run it; ignored", name.c_str(),
                        signature.c_str());
        return;
    }
    std::function<void()> function;
    {
        std::lock_guard<std::mutex> lock(natives_->mutex);
        auto found = natives_->functions.find(Key{classPath, name, signature});
        if (found != natives_->functions.end()) {
            // Copied under the lock, so a later registration under the same key does not change a
            // call already on its way.
            function = found->second;
        }
    }
    if (!function) {
        ENGINE_LOG_WARN(kTag, "native %s%s fired before it was registered; ignored", name.c_str(),
                        signature.c_str());
        return;
    }
    // Posted after the lock is released, so a poster that runs the task at once can still register
    // natives without deadlock.
    poster_(std::move(function));
}

} // namespace engine

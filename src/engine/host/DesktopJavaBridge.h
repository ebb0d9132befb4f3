#pragma once

#include "engine/host/HostJournal.h"
#include "engine/host/JavaBridge.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace engine {

/// Hands a task to the main loop from any thread.
using HostPoster = std::function<void(std::function<void()>)>;

/// The bridge on a desktop, where there is no Java side: a table of handlers keyed by the exact
/// (class path, name, signature) stands in for the Java methods. A key without a handler behaves as a
/// missing method. Every call writes one debug line and one journal entry. Main thread only, except
/// invokeNative.
class DesktopJavaBridge : public JavaBridge {
public:
    /// What a handler answers; only the part matching the call's kind is read.
    struct Answer {
        bool flag = false;
        std::string text;
    };
    using Handler = std::function<Answer(const std::vector<JavaArg>&)>;

    /// `journal` must outlive the bridge; `poster` carries native callbacks to the main loop.
    DesktopJavaBridge(HostJournal& journal, HostPoster poster);

    void setHandler(const std::string& classPath, const std::string& name, const std::string& signature,
                    Handler handler);
    void removeHandler(const std::string& classPath, const std::string& name, const std::string& signature);
    bool hasNative(const std::string& classPath, const std::string& name, const std::string& signature) const;

    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& signature) const override;
    void callStaticVoid(const std::string& classPath, const std::string& name, const std::string& signature,
                        const std::vector<JavaArg>& args = {}) override;
    bool callStaticBool(const std::string& classPath, const std::string& name, const std::string& signature,
                        const std::vector<JavaArg>& args = {}) override;
    std::string callStaticString(const std::string& classPath, const std::string& name,
                                 const std::string& signature,
                                 const std::vector<JavaArg>& args = {}) override;
    void registerNative(const std::string& classPath, const std::string& name, const std::string& signature,
                        std::function<void()> function) override;
    void invokeNative(const std::string& classPath, const std::string& name,
                      const std::string& signature) override;

    static std::string argumentText(const JavaArg& arg);

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    /// Journals the call and runs its handler; nullopt-like (found false) when there is none.
    bool dispatch(const std::string& classPath, const std::string& name, const std::string& signature,
                  const std::vector<JavaArg>& args, Answer& answer);

    HostJournal& journal_;
    HostPoster poster_;
    std::map<Key, Handler> handlers_;
    /// Shared with posted native calls, which may outlive the bridge.
    struct Natives {
        std::mutex mutex;
        std::map<Key, std::function<void()>> functions;
    };
    std::shared_ptr<Natives> natives_ = std::make_shared<Natives>();
};

} // namespace engine

#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One argument of a static Java call: text (String), int (I) or float (F).
using JavaArg = std::variant<std::string, int, float>;

/// A static Java method as the bridge looks it up: name and JNI signature (static strings).
struct JavaMethod {
    const char* name;
    const char* signature;
};

/// The engine's reach into the Java side of the app: static methods looked up by (class path, name,
/// JNI signature). A method that cannot be found makes a void call do nothing, a bool call return
/// false and a text call return "". Main thread only, except invokeNative.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    /// A Java string made from a C string; null becomes "".
    static std::string text(const char* chars) { return chars ? std::string(chars) : std::string(); }

    virtual bool hasStaticMethod(const std::string& classPath, const std::string& name,
                                 const std::string& signature) const = 0;
    virtual void callStaticVoid(const std::string& classPath, const std::string& name,
                                const std::string& signature, const std::vector<JavaArg>& args = {}) = 0;
    virtual bool callStaticBool(const std::string& classPath, const std::string& name,
                                const std::string& signature, const std::vector<JavaArg>& args = {}) = 0;
    virtual std::string callStaticString(const std::string& classPath, const std::string& name,
                                         const std::string& signature,
                                         const std::vector<JavaArg>& args = {}) = 0;

    /// Binds a native function the Java class may call back (by name and signature). Registering the
    /// same key again replaces the function. The function runs on the main loop.
    virtual void registerNative(const std::string& classPath, const std::string& name,
                                const std::string& signature, std::function<void()> function) = 0;
    /// The Java side calling a registered native, from any thread: it runs on the main loop at the
    /// next pass. One that was never registered is ignored and logged.
    virtual void invokeNative(const std::string& classPath, const std::string& name,
                              const std::string& signature) = 0;

    /// The Java VM handed over at init; nothing on the desktop needs it.
    virtual void setJavaVM(void* vm) { (void)vm; }
};

} // namespace engine

/*
 * Forwards each call to the engine's Java bridge, adding the class path and unpacking the method's
 * name and signature. The variants differ in the bridge function, which must match the Java
 * method's return type.
 */
#include "game/app/HostActivity.h"

#include "game/host/HostServices.h"

namespace {

// Looked up again on each call, so no bridge pointer is held here.
engine::JavaBridge& bridge() {
    return HostServices::getInstance()->javaBridge();
}

const std::string& activityClass() {
    return HostServices::getInstance()->settings().hostActivityClass;
}

} // namespace

void HostActivity::callVoid(const engine::JavaMethod& method, const std::vector<engine::JavaArg>& args) {
    bridge().callStaticVoid(activityClass(), method.name, method.signature, args);
}

bool HostActivity::callBool(const engine::JavaMethod& method, const std::vector<engine::JavaArg>& args) {
    return bridge().callStaticBool(activityClass(), method.name, method.signature, args);
}

std::string HostActivity::callString(const engine::JavaMethod& method,
                                     const std::vector<engine::JavaArg>& args) {
    return bridge().callStaticString(activityClass(), method.name, method.signature, args);
}

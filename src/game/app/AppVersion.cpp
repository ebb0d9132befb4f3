/*
 * Asks the host for the version text through HostActivity; callStaticVoidMethod takes any method
 * name but applies kGetAppVersion's signature, so the named method must share it.
 */
#include "game/app/AppVersion.h"

#include "game/app/HostActivity.h"

namespace helper::appversion {

std::string callStaticVoidMethod(const char* name) {
    return HostActivity::callString(engine::JavaMethod{name, java_methods::kGetAppVersion.signature});
}

} // namespace helper::appversion

std::string AppVersion::getAppVersion() {
    return helper::appversion::callStaticVoidMethod(java_methods::kGetAppVersion.name);
}

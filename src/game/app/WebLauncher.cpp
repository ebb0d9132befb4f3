/*
 * Passes an address to the host as a void Java call with a single text argument.
 */
#include "game/app/WebLauncher.h"

#include "game/app/HostActivity.h"

namespace helper::weblauncher {

void callStaticVoidMethodWithString(const char* name, const char* url) {
    // The signature is fixed to that of kShowWeb, so `name` must be a method of the same
    // signature.
    HostActivity::callVoid(engine::JavaMethod{name, java_methods::kShowWeb.signature},
                           {engine::JavaBridge::text(url)});
}

} // namespace helper::weblauncher

void WebLauncher::show(const char* url) {
    helper::weblauncher::callStaticVoidMethodWithString(java_methods::kShowWeb.name, url);
}

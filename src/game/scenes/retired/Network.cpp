/*
 * Asks the host activity a yes-or-no question through a static Java method; the online check is
 * one such call with a fixed name.
 */
#include "game/scenes/retired/Network.h"

#include "game/app/HostActivity.h"
#include "game/host/JavaMethods.h"

namespace helper::network {

bool callStaticBoolMethod(const char* name) {
    if (!name) {
        return false;
    }
    return HostActivity::callBool(engine::JavaMethod{name, java_methods::kIsNetworkConected.signature});
}

} // namespace helper::network

bool Network::isConected() {
    return helper::network::callStaticBoolMethod(java_methods::kIsNetworkConected.name);
}

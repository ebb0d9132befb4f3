/*
 * Keeps the identity in force in one function-local static, created with the neutral defaults on
 * first use.
 */
#include "engine/core/AppIdentity.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace engine {

namespace {

AppIdentity& slot() {
    static AppIdentity identity;
    return identity;
}

} // namespace

std::string AppIdentity::environmentValue(const std::string& name) const {
    const char* value = std::getenv((environmentPrefix + "_" + name).c_str());
    return value ? value : "";
}

const AppIdentity& AppIdentity::current() {
    return slot();
}

void AppIdentity::setCurrent(const AppIdentity& identity) {
    slot() = identity;
    // Only ever lowers the level: a later identity without the variable set leaves Debug on.
    if (identity.environmentValue("LOG") == "debug") {
        Log::setMinimumLevel(LogLevel::Debug);
    }
}

} // namespace engine

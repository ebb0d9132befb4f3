#pragma once

#include "engine/host/JavaBridge.h"
#include "game/host/JavaMethods.h"

#include <string>
#include <vector>

/// The static methods of the host activity (the Java side of the app), called through the engine's
/// Java bridge with the deployment's class path. A method the host lacks makes a void call do
/// nothing, a bool call answer false and a text call answer "". Main thread only.
class HostActivity {
public:
    static void callVoid(const engine::JavaMethod& method, const std::vector<engine::JavaArg>& args = {});
    static bool callBool(const engine::JavaMethod& method, const std::vector<engine::JavaArg>& args = {});
    static std::string callString(const engine::JavaMethod& method,
                                  const std::vector<engine::JavaArg>& args = {});
};

#pragma once

#include <string>

/// The app's version text as the host reports it.
class AppVersion {
public:
    /// "" when the host cannot tell.
    static std::string getAppVersion();
};

namespace helper::appversion {
std::string callStaticVoidMethod(const char* name);
} // namespace helper::appversion

#pragma once

/// Asks the host to open a web address. On a desktop the host only records it, or starts a browser
/// with an argument vector (never a shell) when the deployment allows it.
class WebLauncher {
public:
    static void show(const char* url);
};

namespace helper::weblauncher {
void callStaticVoidMethodWithString(const char* name, const char* url);
} // namespace helper::weblauncher

// Feeds text to the deployment settings reader; what it read must write out and read back the same.
#include "game/host/DeploymentSettings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    DeploymentSettings settings = DeploymentSettings::fromJsonText(text);
    std::string written = settings.toJsonText();
    if (DeploymentSettings::fromJsonText(written).toJsonText() != written) {
        std::abort(); // a value that does not survive its own round trip
    }
    return 0;
}

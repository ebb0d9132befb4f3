// Feeds text to the string-table splitter the way the table loader does: entries at ';', key and
// value at '='.
#include "game/app/LocalizedString.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& entry : split(text, ";")) {
        (void)split(entry, "=");
    }
    return 0;
}

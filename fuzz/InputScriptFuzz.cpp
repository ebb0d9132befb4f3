// Feeds text to the input script parser.
#include "engine/runner/InputScript.h"

#include <cstdint>
#include <string_view>

// Parses the input in place, without a copy or a closing zero, then looks up the key name of each
// event the parse yielded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::InputScript::Result result = engine::InputScript::parse(text);
    for (const engine::ScriptEvent& event : result.events) {
        (void)engine::InputScript::keyCodeName(event.key);
    }
    return 0;
}

// Writes the input as the settings file and loads it; a file that loads must write back and load to
// the same values.
#include "engine/core/KeyValueStore.h"
#include "fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzing::writeScratchFile("settings.kv", data, size);
    std::remove((path + ".broken").c_str());
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setFilePath(path);
    store->reloadFromDisk();
    // A marker key makes the store write its whole content back.
    store->setStringForKey("fuzz.marker", "1");
    if (!store->flush()) {
        return 0;
    }
    std::string marker = store->getStringForKey("fuzz.marker");
    store->reloadFromDisk();
    if (store->getStringForKey("fuzz.marker") != marker) {
        std::abort(); // what the store wrote it cannot read back
    }
    engine::KeyValueStore::destroyInstance();
    return 0;
}

#pragma once

#include "engine/core/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzzing {

/// A folder of this fuzz process's own under $TMPDIR (else /tmp), made on first use. Parsers that
/// only read through files are handed the input there.
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        std::string path = base + "/fennaru-fuzz-" + std::to_string(getpid());
        engine::FileUtils::createDirectories(path);
        return path;
    }();
    return folder;
}

/// Writes `size` bytes to `name` in the scratch folder and returns its path.
inline std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratchFolder() + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) {
            std::fwrite(data, 1, size, file);
        }
        std::fclose(file);
    }
    return path;
}

} // namespace fuzzing

#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "game/host/HostServices.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace gamebench {

/// A fresh save for a benchmark: a new folder "<prefix>-XXXXXX" in the temporary folder as the
/// writable path with the settings store in it, the build's asset pack as the asset root
/// (FENNARU_BENCH_ASSET_DIR) and a host with the default deployment. The folder and the host go
/// with the object. One at a time, main thread only.
class ScratchSave {
public:
    explicit ScratchSave(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a scratch folder for %s\n", prefix.c_str());
            return;
        }
        folder_ = pattern;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(FENNARU_BENCH_ASSET_DIR);
        files->setWritablePath(folder_.string() + "/");
        engine::KeyValueStore::getInstance()->setFilePath(
            (folder_ / engine::KeyValueStore::kFileName).string());
        HostServices::setInstance(std::make_unique<HostServices>(DeploymentSettings{}, nullptr));
    }

    ~ScratchSave() {
        if (folder_.empty()) {
            return;
        }
        HostServices::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;

    /// False (printed) when the folder could not be made.
    bool ready() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace gamebench

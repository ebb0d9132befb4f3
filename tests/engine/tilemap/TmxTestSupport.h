#pragma once

#include "engine/core/FileUtils.h"

#include <string>

namespace tmxtest {

inline std::string fixtureDir() {
    return std::string(FENNARU_TEST_SOURCE_DIR) + "/tests/engine/tilemap/fixtures";
}

/// A clean FileUtils whose asset root is the fixture folder.
inline void useFixtureFiles() {
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setAssetRoot(fixtureDir());
}

} // namespace tmxtest

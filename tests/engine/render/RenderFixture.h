#pragma once

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

/// A headless engine on SDL's software renderer (identical pixels on every machine) with a fresh
/// temporary asset root. Tears every render cache down afterwards.
class RenderFixture : public ::testing::Test {
public:
    static Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    static std::vector<uint8_t> pixelAt(const Image& image, int x, int yFromTop);
    /// The bytes of tests/engine/render/fuzz-found/<name>, an input a fuzz program found.
    static std::string fuzzFound(const std::string& name);

protected:
    void SetUp() override { setUpWithFrame(64, 64); }
    void TearDown() override;

    void setUpWithFrame(int width, int height);
    /// Writes a picture into the asset root and returns its file name.
    std::string writePicture(const std::string& name, const Image& image);
    std::string writeText(const std::string& name, const std::string& text);
    /// A scene made the running scene (entered).
    Scene* runScene();
    /// Draws the running scene and reads the frame (rows top first).
    Image drawFrame();
    /// Compares against tests/engine/render/golden/<name>.png; FENNARU_UPDATE_GOLDENS=1 rewrites it.
    /// Exact unless tolerance > 0 (per channel) with at most maxDiffering pixels beyond it.
    void expectGolden(const Image& actual, const std::string& name, int tolerance = 0, int maxDiffering = 0);

    /// True when the frames come from SDL's software rasteriser (FENNARU_RENDER_BACKEND=software,
    /// or no OpenGL context), whose blending and edge rounding differ slightly from the goldens'.
    bool softwareBackend() const {
        return platform_ && platform_->backend() == HeadlessPlatform::Backend::Software;
    }

    std::string assetRoot_;
    std::unique_ptr<HeadlessPlatform> platform_;
    Director* director_ = nullptr;
};

} // namespace engine::test

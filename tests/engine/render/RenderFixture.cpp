/*
 * Gives each render test a fresh engine: an asset folder of its own, a headless platform and a
 * director, plus helpers that write assets, draw frames and compare them with stored pictures. The
 * file, texture, font and director objects are shared by the whole process, so set-up and
 * TearDown() destroy them between tests. Tests write files by name, load them through the engine,
 * and pass the frame from drawFrame() to pixelAt() or expectGolden().
 */
#include "RenderFixture.h"

#include "engine/core/FileUtils.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontMap.h"
#include "engine/render/Label.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace engine::test {

// A test may call this itself to get another frame size: a director that already exists means an
// earlier set-up, which is torn down first. The asset folder is then emptied, so files have to be
// written after this call.
void RenderFixture::setUpWithFrame(int width, int height) {
    if (director_) {
        TearDown();
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parameterised tests contain slashes, which would turn the folder name into nested
    // folders.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    assetRoot_ = (std::filesystem::temp_directory_path() /
                  ("fennaru-render-" + std::to_string(::getpid()) + "-" + name))
                     .string() +
                 "/";
    std::filesystem::remove_all(assetRoot_);
    std::filesystem::create_directories(assetRoot_ + "Fonts");
    // A new instance carries over no search paths or roots from the test before.
    FileUtils::destroyInstance();
    FileUtils::getInstance()->setAssetRoot(assetRoot_);
    FileUtils::getInstance()->setWritablePath(assetRoot_ + "writable/");
    // The default headless path (OpenGL on Mesa); FENNARU_RENDER_BACKEND=software forces SDL's
    // software rasteriser, the fallback (CTest runs the suite on both).
    const char* backend = std::getenv("FENNARU_RENDER_BACKEND");
    platform_ = HeadlessPlatform::create(width, height,
                                         backend && std::string(backend) == "software"
                                             ? HeadlessPlatform::Backend::Software
                                             : HeadlessPlatform::Backend::Auto);
    ASSERT_TRUE(platform_);
    director_ = Director::createInstance(*platform_);
}

// The order matters. Workers may still be writing into the asset folder, so they are awaited
// first. The caches go while the director and platform still stand, the director goes before the
// platform it was created on, and the folder is deleted last.
void RenderFixture::TearDown() {
    ScreenCapture::waitForWorkers();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    // Reset here as well, because a test that stops at a failed assertion would leave the flag set
    // for the next one.
    Label::setStrictFonts(false);
    Director::destroyInstance();
    director_ = nullptr;
    FontMap::destroyInstance();
    platform_.reset();
    FileUtils::destroyInstance();
    std::filesystem::remove_all(assetRoot_);
}

// Returns the name relative to the asset folder, ready to pass to a create() call. EXPECT is used
// because ASSERT works only in functions that return nothing.
std::string RenderFixture::writePicture(const std::string& name, const Image& image) {
    std::string error;
    std::filesystem::create_directories(std::filesystem::path(assetRoot_ + name).parent_path());
    EXPECT_TRUE(ImageCodec::save(image, assetRoot_ + name, 90, error)) << error;
    return name;
}

// Makes no folders, so a name such as "Fonts/fontmap.txt" relies on the Fonts folder from set-up.
// The stream closes at the end of the statement, so the file is complete on return.
std::string RenderFixture::writeText(const std::string& name, const std::string& text) {
    std::ofstream(assetRoot_ + name, std::ios::binary) << text;
    return name;
}

Scene* RenderFixture::runScene() {
    Scene* scene = Scene::create();
    director_->runWithScene(scene);
    return scene;
}

Image RenderFixture::drawFrame() {
    director_->drawScene();
    Image image;
    EXPECT_TRUE(director_->getRenderer()->readPixels(nullptr, image.width, image.height, image.rgba));
    return image;
}

// Reads from the source tree, not the asset folder. A file that cannot be opened gives an empty
// string, which callers have to check.
std::string RenderFixture::fuzzFound(const std::string& name) {
    std::ifstream file(std::string(FENNARU_TEST_SOURCE_DIR) + "/tests/engine/render/fuzz-found/" + name,
                       std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Image RenderFixture::solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r, image.rgba[i + 1] = g, image.rgba[i + 2] = b, image.rgba[i + 3] = a;
    }
    return image;
}

// Returns a vector so that a failed comparison prints all four channels.
std::vector<uint8_t> RenderFixture::pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A pixel counts as different when its worst channel is off by more than the tolerance: with 2,
// 100 against 102 passes and 100 against 103 counts. The test fails only when more than
// maxDiffering pixels count.
void RenderFixture::expectGolden(const Image& actual, const std::string& name, int tolerance,
                                 int maxDiffering) {
    std::string path = std::string(FENNARU_RENDER_GOLDEN_DIR) + "/" + name + ".png";
    std::string error;
    const char* update = std::getenv("FENNARU_UPDATE_GOLDENS");
    // In update mode the frame becomes the new golden and nothing is compared.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(FENNARU_RENDER_GOLDEN_DIR);
        ASSERT_TRUE(ImageCodec::save(actual, path, 90, error)) << error;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image golden;
    ASSERT_TRUE(ImageCodec::decode(bytes.data(), bytes.size(), golden, error))
        << "golden " << path << " missing (run with FENNARU_UPDATE_GOLDENS=1): " << error;
    // Both sizes must match before the loop, which uses one index for the two pixel buffers.
    ASSERT_EQ(golden.width, actual.width);
    ASSERT_EQ(golden.height, actual.height);
    int differing = 0;
    Image diff = solid(actual.width, actual.height, 0, 0, 0);
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            worst = std::max(worst, std::abs(int(actual.rgba[i + c]) - int(golden.rgba[i + c])));
        }
        if (worst > tolerance) {
            ++differing;
            diff.rgba[i] = 255;
        }
    }
    // The pictures go to the test temp folder because TearDown() deletes the asset folder.
    // Differing pixels have full red in the diff.
    if (differing > maxDiffering) {
        std::string outDir = ::testing::TempDir();
        ImageCodec::save(actual, outDir + name + "-actual.png", 90, error);
        ImageCodec::save(diff, outDir + name + "-diff.png", 90, error);
        ADD_FAILURE() << differing << " pixels differ from golden " << name << "; actual and diff in "
                      << outDir;
    }
}

} // namespace engine::test

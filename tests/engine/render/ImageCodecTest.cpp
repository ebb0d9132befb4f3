#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace engine::test {
namespace {

/// A picture of every kind of neighbour the row filter meets: a gradient, noise and flat runs.
Image pattern(int width, int height, bool opaque) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            noise = noise * 1103515245u + 12345u;
            p[0] = uint8_t(x * 7 + y);
            p[1] = x % 16 < 8 ? 40 : 200;
            p[2] = uint8_t(noise >> 24);
            p[3] = opaque ? 255 : uint8_t((x + y) % 3 == 0 ? 0 : 128 + x % 100);
        }
    }
    return image;
}

// PNG files are written by the engine's own fast encoder: what is decoded is what was saved, for
// opaque pictures (stored as RGB) and translucent ones, in one band of rows or several.
TEST(ImageCodec, PngFilesDecodeToThePixelsSaved) {
    const std::string folder = (std::filesystem::temp_directory_path() / "fennaru-image-codec-test").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    struct Case {
        int width, height;
        bool opaque;
    };
    for (Case c : {Case{1, 1, true}, Case{1, 1, false}, Case{3, 63, false}, Case{17, 130, true},
                   Case{640, 1136, true}, Case{300, 257, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.opaque ? " opaque" : ""));
        Image saved = pattern(c.width, c.height, c.opaque);
        std::string path = folder + "/picture.png";
        std::string error;
        ASSERT_TRUE(ImageCodec::save(saved, path, 90, error)) << error;
        std::optional<std::vector<uint8_t>> bytes = FileUtils::getInstance()->readFile(path);
        ASSERT_TRUE(bytes);
        Image decoded;
        ASSERT_TRUE(ImageCodec::decode(bytes->data(), bytes->size(), decoded, error)) << error;
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        EXPECT_TRUE(decoded.rgba == saved.rgba);
    }
    std::string error;
    EXPECT_FALSE(ImageCodec::save(pattern(2, 2, true), folder + "/no/such/folder/x.png", 90, error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace engine::test

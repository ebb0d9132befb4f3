#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace engine;

namespace {
double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Image solid(int w, int h, uint8_t shade) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * h * 4, shade);
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 200;
    }
    return image;
}
} // namespace

int main() {
    std::string root = (std::filesystem::temp_directory_path() / "fennaru-render-bench/").string();
    std::filesystem::create_directories(root);
    std::string error;
    ImageCodec::save(solid(640, 1136, 90), root + "back.png", 90, error);
    ImageCodec::save(solid(32, 32, 200), root + "sprite.png", 90, error);
    FileUtils::getInstance()->setAssetRoot(root);
    auto platform = HeadlessPlatform::create(640, 1136);
    if (!platform) {
        return 1;
    }
    Director* director = Director::createInstance(*platform);
    director->setContentScaleFactor(0.5f); // 32 px sprites at scale 2 points
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Sprite* back = Sprite::create("back.png");
    back->setAnchorPoint({0, 0});
    back->setScale(0.5f);
    scene->addChild(back);
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::create("sprite.png");
        s->setPosition(float(i * 37 % 640), float(i * 53 % 1136));
        if (i % 10 == 0) {
            s->setRotation(float(i));
        }
        scene->addChild(s);
    }
    std::vector<Label*> labels;
    for (int i = 0; i < 40; ++i) {
        Label* l = Label::createWithTTF("HP 123 / 456", "PixelMplus12-Bold.ttf", 20);
        l->setPosition(100.0f + float(i % 4) * 120.0f, 40.0f + float(i) * 26.0f);
        scene->addChild(l);
        labels.push_back(l);
    }
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 80), 640, 200));
    Image frame;
    director->drawScene(); // warm-up: label textures
    const int frames = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        director->drawScene();
    }
    double drawMs = millisecondsSince(start) / frames;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        director->drawScene();
        director->getRenderer()->readPixels(nullptr, frame.width, frame.height, frame.rgba);
    }
    double readMs = millisecondsSince(start) / frames;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        for (int k = 0; k < 30; ++k) {
            labels[size_t(k)]->setString("HP " + std::to_string(i * 30 + k));
        }
        director->drawScene();
    }
    double hudMs = millisecondsSince(start) / frames - drawMs;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100000; ++i) {
        TextureCache::getInstance()->addImage("sprite.png");
    }
    double hitUs = millisecondsSince(start) * 1000.0 / 100000;
    std::printf("backend: %s\n",
                platform->backend() == HeadlessPlatform::Backend::OpenGL ? "opengl" : "software");
    std::printf("frame draw: %.3f ms\nframe draw + read-back: %.3f ms\n30 changing labels: %.3f ms extra\n"
                "texture-cache hit: %.3f us\n",
                drawMs, readMs, hudMs, hitUs);
    TextureCache::destroyInstance();
    Director::destroyInstance();
    return 0;
}

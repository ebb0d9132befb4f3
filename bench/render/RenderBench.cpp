// Headless rendering figures, printed next to their targets:
//   - a 640 x 1136 frame: a full-screen picture, 300 sprites of 32 x 32 px at scale 2 (30 turned),
//     40 labels and a colour layer; drawn, drawn with the read-back, and saved as a PNG screenshot;
//   - 30 HUD labels changing digits every frame, and the same labels unchanged;
//   - the same textured quads through the engine and straight through SDL's geometry call;
//   - a 500-frame sheet load and a texture-cache hit;
//   - the main-thread read-back of a 1080 x 1920 capture.
// Usage: render_bench [--software] (SDL's software rasteriser instead of OpenGL).
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

/// The median of `runs` timings of `body`, in milliseconds (the median shrugs off a stray stall).
double medianMs(int runs, const std::function<void()>& body) {
    std::vector<double> samples;
    samples.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        body();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(samples.begin(), samples.begin() + runs / 2, samples.end());
    return samples[size_t(runs / 2)];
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

void report(const char* what, double value, const char* unit, double target) {
    std::printf("%-44s %9.3f %-3s (target <= %g %s) %s\n", what, value, unit, target, unit,
                value <= target ? "ok" : "MISSED");
}

/// Waits until the GPU (llvmpipe's threads) has finished the frame: reads one pixel back.
void finishFrame(SdlRenderer& renderer) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_SetRenderTarget(renderer.sdlRenderer(), renderer.frameTexture());
    SDL_RenderReadPixels(renderer.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

std::string sheetWith500Frames() {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (int i = 0; i < 500; ++i) {
        int x = (i % 25) * 40, y = (i / 25) * 40;
        xml += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
               std::to_string(x) + "," + std::to_string(y) +
               "},{38,38}}</string><key>offset</key><string>{1,-1}</string>"
               "<key>rotated</key>" +
               (i % 3 == 0 ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>{40,40}</string></dict>";
    }
    xml += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>sheet.png</string><key>size</key><string>{1024,1024}</string></dict></dict></plist>";
    return xml;
}

} // namespace

int main(int argc, char** argv) {
    const bool software = argc > 1 && std::strcmp(argv[1], "--software") == 0;
    const auto backend = software ? HeadlessPlatform::Backend::Software : HeadlessPlatform::Backend::Auto;
    std::string root = (std::filesystem::temp_directory_path() / "fennaru-render-bench/").string();
    std::filesystem::create_directories(root);
    std::string error;
    ImageCodec::save(solid(640, 1136, 90), root + "back.png", 90, error);
    ImageCodec::save(solid(32, 32, 200), root + "sprite.png", 90, error);
    ImageCodec::save(solid(1024, 1024, 120), root + "sheet.png", 90, error);
    std::ofstream(root + "sheet500.plist") << sheetWith500Frames();
    FileUtils::getInstance()->setAssetRoot(root);
    auto platform = HeadlessPlatform::create(640, 1136, backend);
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
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::create("sprite.png");
        s->setPosition(float(i * 37 % 640), float(i * 53 % 1136));
        if (i % 10 == 0) {
            s->setRotation(float(i));
        }
        scene->addChild(s);
        sprites.push_back(s);
    }
    std::vector<Label*> labels;
    for (int i = 0; i < 40; ++i) {
        Label* l = Label::createWithTTF("HP 123 / 456", "PixelMplus12-Bold.ttf", 20);
        l->setPosition(100.0f + float(i % 4) * 120.0f, 40.0f + float(i) * 26.0f);
        scene->addChild(l);
        labels.push_back(l);
    }
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 80), 640, 200));
    SdlRenderer& sdl = platform->sdlRenderer();
    Image frame;
    director->drawScene(); // warm-up: label textures
    finishFrame(sdl);
    const int runs = 200;

    std::printf("backend: %s (%s)\n", software ? "software" : "auto", sdl.driverName().c_str());
    double drawMs = medianMs(runs, [&] {
        director->drawScene();
        finishFrame(sdl);
    });
    report("frame draw (finished)", drawMs, "ms", 4.0);
    double readMs = medianMs(runs, [&] {
        director->drawScene();
        sdl.readPixels(nullptr, frame.width, frame.height, frame.rgba);
    });
    report("frame draw + read-back", readMs, "ms", 4.0);

    // A screenshot of the drawn frame: the read-back and the PNG file, not the draw.
    const std::string shotPath = root + "shot.png";
    double shotMs = medianMs(50, [&] {
        sdl.readPixels(nullptr, frame.width, frame.height, frame.rgba);
        ImageCodec::save(frame, shotPath, 90, error);
    });
    report("640 x 1136 screenshot (read-back + PNG file)", shotMs, "ms", 10.0);

    // 30 HUD labels changing digits every frame: the frame's extra cost over an unchanged one.
    int counter = 0;
    double hudMs = medianMs(runs, [&] {
        for (int k = 0; k < 30; ++k) {
            labels[size_t(k)]->setString("HP " + std::to_string(counter * 30 + k));
        }
        ++counter;
        director->drawScene();
        finishFrame(sdl);
    });
    report("30 changing labels, extra per frame", std::max(0.0, hudMs - drawMs), "ms", 1.0);
    double sameMs = medianMs(runs, [&] {
        for (int k = 0; k < 30; ++k) {
            labels[size_t(k)]->setString(labels[size_t(k)]->getString());
        }
    });
    report("30 labels set to the same text", sameMs, "ms", 0.01);

    // The same quads straight through SDL: what the engine adds on top of the geometry calls.
    std::vector<Vertex> quads;
    for (Sprite* s : sprites) {
        Vertex q[4];
        s->localQuad(q);
        AffineTransform t = s->getNodeToWorldTransform();
        for (Vertex& v : q) {
            v.position = t.apply(v.position);
        }
        for (int index : {0, 1, 2, 1, 3, 2}) {
            quads.push_back(q[index]);
        }
    }
    Texture* spriteTexture = sprites.front()->getTexture();
    for (Node* other : std::vector<Node*>(scene->getChildren().begin(), scene->getChildren().end())) {
        if (std::find(sprites.begin(), sprites.end(), other) == sprites.end()) {
            scene->removeChild(other);
        }
    }
    director->drawScene();
    double engineMs = medianMs(runs, [&] {
        director->drawScene();
        finishFrame(sdl);
    });
    // Straight through SDL: the same vertices already in frame pixels, one geometry call per quad.
    std::vector<SDL_Vertex> direct;
    for (const Vertex& v : quads) {
        direct.push_back({{std::floor(v.position.x + 0.5f), 1136.0f - std::floor(v.position.y + 0.5f)},
                          {v.color.r, v.color.g, v.color.b, v.color.a},
                          {v.texCoord.x, v.texCoord.y}});
    }
    SDL_Texture* handle = static_cast<SdlTexture*>(spriteTexture)->handle();
    SDL_Renderer* raw = sdl.sdlRenderer();
    double directMs = medianMs(runs, [&] {
        SDL_SetRenderTarget(raw, sdl.frameTexture());
        SDL_SetRenderDrawColor(raw, 0, 0, 0, 255);
        SDL_RenderClear(raw);
        for (size_t i = 0; i < direct.size(); i += 6) {
            SDL_RenderGeometry(raw, handle, &direct[i], 6, nullptr, 0);
        }
        finishFrame(sdl);
    });
    std::printf("%-44s %9.3f ms\n%-44s %9.3f ms\n", "300 sprites through the engine", engineMs,
                "the same quads straight through SDL", directMs);
    report("engine / direct", engineMs / directMs, "x", 1.3);

    // Sheets and the texture cache.
    auto* frames = SpriteFrameCache::getInstance();
    double plistMs = medianMs(20, [&] {
        frames->addSpriteFramesWithFile("sheet500.plist");
        frames->removeSpriteFramesFromFile("sheet500.plist");
    });
    report("500-frame sheet load", plistMs, "ms", 10.0);
    TextureCache::getInstance()->addImage("sprite.png");
    double hitUs = medianMs(20,
                            [] {
                                for (int i = 0; i < 10000; ++i) {
                                    TextureCache::getInstance()->addImage("sprite.png");
                                }
                            }) *
                   1000.0 / 10000;
    report("texture-cache hit", hitUs, "us", 1.0);

    TextureCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    Director::destroyInstance();
    platform.reset();

    // Capture of a 1080 x 1920 frame: what the main thread waits for (the read-back).
    auto big = HeadlessPlatform::create(1080, 1920, backend);
    if (!big) {
        return 1;
    }
    director = Director::createInstance(*big);
    Scene* bigScene = Scene::create();
    director->runWithScene(bigScene);
    bigScene->addChild(LayerColor::create(Color4B(40, 80, 120, 255), 1080, 1920));
    director->drawScene();
    finishFrame(big->sdlRenderer());
    std::vector<double> stalls;
    for (int i = 0; i < 50; ++i) {
        director->drawScene();
        finishFrame(big->sdlRenderer()); // the frame itself is not the capture's cost
        auto start = Clock::now();
        big->sdlRenderer().readPixels(nullptr, frame.width, frame.height, frame.rgba);
        stalls.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(stalls.begin(), stalls.end());
    double captureMs = stalls[stalls.size() / 2];
    report("1080 x 1920 capture read-back (main thread)", captureMs, "ms", 10.0);
    Director::destroyInstance();
    return 0;
}

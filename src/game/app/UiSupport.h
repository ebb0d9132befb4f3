#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Sprite;
class Widget;
} // namespace engine

/// Small shared steps of the game's screens: the one-shot sound of a button, the blinking of a marker
/// and the application's layout values read with safe defaults. Main thread only.
class UiSupport {
public:
    /// The pixel font every screen writes in.
    static constexpr const char* kFont = "PixelMplus12-Bold.ttf";

    /// A one-shot effect at pitch 1.0, pan 0 and gain 1.0 (no loop).
    static void playEffect(const char* file);
    /// The layout factor of the running application; 1 before there is one.
    static float layoutFactor();
    /// True on a Japanese device, and before there is an application.
    static bool isJapanese();
    /// The window size in points.
    static engine::Size winSize();
    /// Blinks `node` forever, `blinksPerSecond` times each second.
    static void blinkForever(engine::Node* node, int blinksPerSecond);
    /// Sets `window` to full scale, squashes it to zero height in `seconds` (towards its anchor), then
    /// runs `done`. The steps are actions of the window, so they stop when the window goes.
    static void squashThen(engine::Node* window, float seconds, std::function<void()> done);
    /// Pixel art is drawn with nearest-neighbour filtering (the sprite's texture, so every user of
    /// it); safe on null or a sprite without texture.
    static void useNearestFilter(engine::Sprite* sprite);
    /// Runs `action` when a touch that pressed `widget` is released on it; other phases are ignored.
    static void onRelease(engine::Widget* widget, std::function<void()> action);
    /// Runs `action` when the device back key is released while `owner` is in the running scene (a
    /// keyboard listener at the owner's scene-graph priority); other keys are ignored.
    static void onBackKey(engine::Node* owner, std::function<void()> action);
    /// Gives `sprite` the picture file through the texture cache with a rectangle of the whole
    /// texture, so it takes the picture's full size; a missing file gives the cache's placeholder.
    static void replaceImage(engine::Sprite* sprite, const std::string& file);
    /// A new scene holding one new `Layer` (its `create()`), or an empty scene when the layer cannot
    /// be made. Autoreleased, as the engine's create functions are.
    template <class Layer> static engine::Scene* sceneWithLayer() {
        engine::Scene* scene = engine::Scene::create();
        if (Layer* layer = Layer::create()) {
            scene->addChild(layer);
        }
        return scene;
    }
    /// The sound volume setting (0..1): applied to music and effects, kept by the application and
    /// stored under its key, flushed at once.
    static void applySoundVolume(float volume);
};

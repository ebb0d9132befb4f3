#pragma once

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/GameApplication.h"
#include "game/host/HostServices.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

/// What the side screens' benchmarks share: wall-clock figures in milliseconds, the process-wide
/// services on a fresh data folder, and one drawn frame on the headless renderer.
namespace side_bench {

inline double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Median of `runs` timed calls of `work`.
inline double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(millisecondsOf(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

/// One line: what, the figure and its target, "ok" or "OVER".
inline void report(const char* what, double value, double target) {
    std::printf("%-62s %9.4f ms  (target <= %g ms) %s\n", what, value, target,
                value <= target ? "ok" : "OVER");
}

/// A fresh data folder "<prefix>_<pid>" in the temporary folder, the asset pack of the build, a
/// settings store there and a host with the default deployment. The caller removes the folder.
inline std::filesystem::path setUpServices(const std::string& prefix) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetRoot(FENNARU_BENCH_ASSET_DIR);
    files->setWritablePath(folder.string());
    engine::KeyValueStore::getInstance()->setFilePath((folder / engine::KeyValueStore::kFileName).string());
    HostServices::setInstance(std::make_unique<HostServices>(DeploymentSettings{}, nullptr));
    return folder;
}

/// One pass and its frame drawn, waiting until the frame's pixels exist so the draw is inside the
/// figure.
inline void passAndDraw(engine::Director& director, engine::SdlRenderer& renderer) {
    director.mainLoopPass(engine::Director::kFrameSeconds);
    director.drawScene();
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_SetRenderTarget(renderer.sdlRenderer(), renderer.frameTexture());
    SDL_RenderReadPixels(renderer.sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

/// Runs `measure` on a game launched in Japanese over the headless renderer (640 x 1136, drawing
/// only when asked), with the Director made for it and destroyed after. Without a headless renderer
/// it prints that `what` is not measured.
inline void onHeadlessGame(
    const char* what,
    const std::function<void(engine::Director&, engine::SdlRenderer&, GameApplication&)>& measure) {
    auto platform = engine::HeadlessPlatform::create(640, 1136, engine::HeadlessPlatform::Backend::Auto);
    if (!platform) {
        std::printf("no headless renderer: %s not measured\n", what);
        return;
    }
    engine::Director* director = engine::Director::createInstance(*platform);
    director->setDrawEachPass(false);
    {
        GameApplication app;
        app.setLanguageCode("ja");
        app.launch();
        std::printf("headless renderer: %s\n", platform->sdlRenderer().driverName().c_str());
        measure(*director, platform->sdlRenderer(), app);
    }
    engine::Director::destroyInstance();
}

} // namespace side_bench

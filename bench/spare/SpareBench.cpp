// Figures of the spare utilities on the test driver (fixed 1/60 s passes, null renderer), printed
// next to their targets:
// - the tiled background's per-frame step with about 100 copies scrolling diagonally;
// - the audio manager's per-frame step while a music with loop points plays and a fade runs.
//
//   spare_bench

#include "engine/audio/IdAudioEngine.h"
#include "engine/audio/RecordingIdAudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/testing/TestDriver.h"
#include "game/scenes/retired/AudioManager.h"
#include "game/scenes/retired/SpriteTiled.h"
#include "support/BenchFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gamebench::report;

constexpr float kFrame = 1.0f / 60.0f;

/// Median milliseconds per call over `rounds` rounds of `calls` calls each.
double medianMsPerCall(int rounds, int calls, const std::function<void()>& work) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        times.push_back(gamebench::millisecondsPerCall(calls, [&](int) { work(); }));
    }
    return gamebench::median(times);
}

/// A scratch folder with a 100 × 100 picture and an empty music file, removed at the end.
class Scratch {
public:
    Scratch() : path_(fs::temp_directory_path() / ("spare-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
        engine::Image tile;
        tile.width = 100;
        tile.height = 100;
        tile.rgba.assign(100 * 100 * 4, 180);
        std::string error;
        if (!engine::ImageCodec::save(tile, (path_ / "tile.png").string(), 90, error)) {
            std::fprintf(stderr, "cannot write the tile: %s\n", error.c_str());
        }
        std::ofstream((path_ / "loop.ogg").string()) << "";
        std::ofstream((path_ / "list.json").string()) << R"({"BGM": {"loop": ["loop.ogg", 2.0, 50.0]}})";
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

void benchTiledBackground(engine::TestDriver& driver) {
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    SpriteTiled* tiled = SpriteTiled::createWithSprite("tile.png", 2.0f, 30.0f);
    scene->addChild(tiled);
    tiled->unscheduleUpdate(); // stepped by hand below
    size_t most = 0;
    const double perFrame = medianMsPerCall(11, 600, [&] {
        tiled->update(kFrame);
        most = std::max(most, tiled->getChildrenCount());
    });
    char what[96];
    std::snprintf(what, sizeof what, "tiled background step (%zu copies at most)", most);
    report(what, perFrame, 0.1);
    tiled->removeFromParent();
}

void benchAudioManager(const Scratch& scratch) {
    auto* ids = new engine::RecordingIdAudioEngine(nullptr);
    engine::IdAudioEngine::setInstance(std::unique_ptr<engine::IdAudioEngine>(ids));
    ids->setTrackLength("loop.ogg", 60.0f);
    AudioManager* audio = AudioManager::getInstance();
    audio->readAudioListFile(scratch.path() + "/list.json");
    audio->playBgm("loop", 0.0f, true);
    const double perFrame = medianMsPerCall(11, 10000, [&] {
        if (audio->getFadeState() == AudioManager::FadeNone) {
            audio->resumeBgm(1.0f); // keep a fade running: the step's costliest path
        }
        audio->update(kFrame);
        ids->update(kFrame);
    });
    report("audio manager step (music with loop points, fading)", perFrame, 0.005);
    AudioManager::deleteInstance();
    engine::IdAudioEngine::destroyInstance();
}

} // namespace

int main() {
    Scratch scratch;
    engine::FileUtils::getInstance()->setSearchPaths({scratch.path()});
    engine::TestDriver driver(engine::Size{640.0f, 1136.0f});
    benchTiledBackground(driver);
    benchAudioManager(scratch);
    return EXIT_SUCCESS;
}

// Figures of the stage map view and the "other" menu's popups, printed next to their targets:
// - building the view of the content pack's largest map, and of a generated 120 x 80 map with five
//   drawn layers, two tilesets and 300 objects, on the map screen (sheets and actors
//   included, after the 0.1 s delay);
// - one drag move and one pinch move through the dispatch, with the global pause on;
// - one drawn frame of the view on the headless renderer at the opening zoom and at 0.25;
// - a drag of the settings' volume thumb over 120 value changes, each stored and flushed, and the
//   writes it made; the same again with the value unchanged;
// - handling a compensation-code reply (parse, gold read and write, popup removal).
//
//   map_view_bench

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/tilemap/TileMapNode.h"
#include "engine/ui/Slider.h"
#include "game/app/GameApplication.h"
#include "game/app/TZScrollView.h"
#include "game/data/UserDataController.h"
#include "game/scenes/side/EventCheckManager.h"
#include "game/scenes/side/MapViewerScreen.h"
#include "game/scenes/side/SettingLayer.h"
#include "game/scenes/side/TextEditPopupLayer.h"
#include "support/GameBench.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gamebench::medianMs;
using gamebench::millisecondsOf;
using gamebench::report;

/// The stage whose map file is the largest of the pack (dungeon 3 through its viewer variant).
struct LargestMap {
    std::string file;
    int dungeon = 1;
    int stage = 1;
};

LargestMap findLargestMap(const fs::path& assets) {
    LargestMap best;
    uintmax_t bestSize = 0;
    const std::regex name(R"(stage(\d+)_(\d+)(_map)?\.tmx)");
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        std::smatch match;
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || !std::regex_match(file, match, name)) {
            continue;
        }
        const int dungeon = std::stoi(match[1]);
        // The viewers read dungeon 3 from its variants only.
        if ((dungeon == 3) != match[3].matched || entry.file_size() <= bestSize) {
            continue;
        }
        bestSize = entry.file_size();
        best = {file, dungeon, std::stoi(match[2])};
    }
    return best;
}

/// A 120 x 80 map of five drawn layers (and the two hidden ones) on two tilesets with 300 objects
/// of every group, written as "stage5_9.tmx" into `folder`.
LargestMap writeLargeFixture(const fs::path& folder) {
    constexpr int kColumns = 120;
    constexpr int kRows = 80;
    std::string text =
        R"(<?xml version="1.0"?><map version="1.0" orientation="orthogonal" width="120" height="80" )"
        R"(tilewidth="32" tileheight="32">)"
        R"(<tileset firstgid="1" name="a" tilewidth="32" tileheight="32" tilecount="11" columns="11">)"
        R"(<image source="mapchip_2.png" width="352" height="32"/></tileset>)"
        R"(<tileset firstgid="12" name="b" tilewidth="32" tileheight="32" tilecount="11" columns="11">)"
        R"(<image source="mapchip_5.png" width="352" height="32"/></tileset>)";
    const char* layers[] = {"Road", "Foreground", "Exit", "Back", "OverTrap", "Collision", "Steps"};
    for (int layer = 0; layer < 7; ++layer) {
        text += std::string(R"(<layer name=")") + layers[layer] +
                R"(" width="120" height="80"><data encoding="csv">)";
        for (int i = 0; i < kColumns * kRows; ++i) {
            // Every layer drawn full, alternating the two tilesets.
            text += std::to_string(1 + (i + layer) % 22) + (i + 1 < kColumns * kRows ? "," : "");
        }
        text += "</data></layer>";
    }
    auto group = [&text](const char* name, int count, const std::function<std::string(int)>& properties) {
        text += std::string(R"(<objectgroup name=")") + name + R"(">)";
        for (int i = 0; i < count; ++i) {
            text += "<object id=\"" + std::to_string(i + 1) + "\" name=\"" + name + "\" x=\"" +
                    std::to_string(64 + (i * 97) % 3700) + "\" y=\"" + std::to_string(64 + (i * 53) % 2400) +
                    R"(" width="32" height="32"><properties>)" + properties(i) + "</properties></object>";
        }
        text += "</objectgroup>";
    };
    auto property = [](const char* key, const std::string& value) {
        return std::string(R"(<property name=")") + key + R"(" value=")" + value + R"("/>)";
    };
    group("Player", 1, [&](int) { return property("flipX", "0"); });
    group("set_Box", 60, [&](int i) {
        return property("box_id", std::to_string(i + 1)) + property("kind", std::to_string(i % 4)) +
               property("item_id", "1") + property("money_from", "10") + property("money_to", "20");
    });
    group("set_Monster", 100,
          [&](int i) { return property("type", "Normal") + property("id", std::to_string(501 + i % 5)); });
    group("set_Board", 20, [&](int) { return property("id", "1"); });
    group("set_DoorKey", 20, [](int) { return std::string(); });
    group("set_Door", 20, [](int) { return std::string(); });
    group("set_Warp", 20, [&](int i) { return property("type", std::to_string(i % 2)); });
    group("set_Trap", 30, [&](int) { return property("type", "1"); });
    group("set_MovingWalkway", 29, [&](int i) { return property("type", std::to_string(1 + i % 4)); });
    text += "</map>";
    std::ofstream(folder / "stage5_9.tmx") << text;
    return {"stage5_9.tmx (generated)", 5, 9};
}

void makeCurrent(GameApplication& app, const LargestMap& map) {
    ChallengeStageInfo stage = app.getCurrentChallengeStageInfo();
    stage.worldId = 1;
    stage.dungeonId = map.dungeon;
    stage.stageId = map.stage;
    app.setCurrentChallengeStageInfo(stage);
}

/// A built map screen on the running scene.
MapViewerScreen* openBuiltScreen(engine::TestDriver& driver) {
    driver.runScene(MapViewerScreen::createScene());
    driver.step(8);
    return driver.findByType<MapViewerScreen>();
}

void benchBuild(engine::TestDriver& driver, const LargestMap& map) {
    MapViewerScreen* screen = openBuiltScreen(driver);
    if (!screen || !screen->getTiledMap()) {
        std::printf("the map %s did not load: the build is not measured\n", map.file.c_str());
        return;
    }
    const engine::Size tiles = screen->getTiledMap()->getMapSize();
    std::printf("map %s: %.0f x %.0f tiles, %zu nodes on the map\n", map.file.c_str(), tiles.width,
                tiles.height, screen->getTiledMap()->getChildrenCount());
    const double build = medianMs(20, [&] {
        MapViewerScreen* fresh = MapViewerScreen::create();
        driver.runningScene()->addChild(fresh);
        fresh->setup();
        fresh->removeFromParentAndCleanup(true);
    });
    report("map view build (after the delay), sheets and actors included", build, 100.0);
}

void benchDragAndPinch(engine::TestDriver& driver) {
    MapViewerScreen* screen = openBuiltScreen(driver);
    if (!screen || !screen->getScrollView()) {
        return;
    }
    driver.director().pause();
    // The passes below hand on the input and draw nothing: the figures are the touch handling.
    driver.director().setDrawEachPass(false);
    const engine::Size win = driver.director().getWinSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    TZScrollView* view = screen->getScrollView();
    const engine::Vec2 before = view->getContentOffset();
    driver.touchDown(centre);
    driver.step();
    float dx = 0;
    const double drag = medianMs(600, [&] {
        dx = dx > 200 ? -200 : dx + 3;
        driver.touchMove(centre + engine::Vec2(dx, dx / 2));
        driver.step();
    });
    driver.touchUp(centre);
    driver.step();
    report("drag: one move event and its pass, paused, all actors in", drag, 0.5);
    const engine::Vec2 moved = view->getContentOffset() - before;
    std::printf("  the drag moved the map by (%.0f, %.0f) points\n", moved.x, moved.y);
    gamebench::note("  of which a pass without input", medianMs(600, [&] { driver.step(); }));

    float spread = 100;
    driver.touchesDown({{0, centre - engine::Vec2(spread, 0)}, {1, centre + engine::Vec2(spread, 0)}});
    driver.step();
    const double pinch = medianMs(600, [&] {
        spread = spread > 300 ? 40 : spread + 2;
        driver.touchesMove({{0, centre - engine::Vec2(spread, 0)}, {1, centre + engine::Vec2(spread, 0)}});
        driver.step();
    });
    driver.touchesUp({{0, centre - engine::Vec2(spread, 0)}, {1, centre + engine::Vec2(spread, 0)}});
    driver.step();
    report("pinch: one move event and its pass, paused", pinch, 1.0);
    std::printf("  zoom after the pinches: %.2f\n", view->getZoomScale());
    driver.director().resume();
    driver.director().setDrawEachPass(true);
}

void benchSlider(engine::TestDriver& driver) {
    driver.runScene(engine::Scene::create());
    SettingLayer* settings = SettingLayer::create();
    driver.runningScene()->addChild(settings, 100);
    settings->show();
    driver.step();
    auto* slider =
        dynamic_cast<engine::Slider*>(settings->getPanel()->getChildByTag(SettingLayer::kVolumeSliderTag));
    if (!slider) {
        std::printf("no volume slider: the drag is not measured\n");
        return;
    }
    const engine::Rect track = driver.worldRect(slider);
    const float y = track.midY();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    auto dragAcross = [&](float fromX, float toX) {
        driver.touchDown({fromX, y});
        driver.step();
        for (int i = 1; i <= 120; ++i) {
            driver.touchMove({fromX + (toX - fromX) * static_cast<float>(i) / 120.0f, y});
            driver.step();
        }
        driver.touchUp({toX, y});
        driver.step();
    };
    long writes = store->writeCount();
    const double drag = millisecondsOf([&] { dragAcross(track.minX(), track.maxX()); });
    report("volume drag: 120 moves and passes, each change stored, flushed", drag, 600.0);
    std::printf("%-62s %9ld\n", "  writes of the store during that drag", store->writeCount() - writes);
    writes = store->writeCount();
    // Far past the right end: the value stays at 1 throughout.
    dragAcross(track.maxX() + 50, track.maxX() + 400);
    std::printf("%-62s %9ld\n", "  writes during a drag that leaves the value unchanged",
                store->writeCount() - writes);
}

void benchCodeReply(engine::TestDriver& driver) {
    driver.runScene(engine::Scene::create());
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        TextEditPopupLayer* popup = TextEditPopupLayer::create(Compensation);
        driver.runningScene()->addChild(popup, 99);
        driver.step();
        times.push_back(millisecondsOf([&] {
            const int amount = EventCheckManager::readNumber("5000").value_or(0);
            popup->callbackHotenCheck(amount);
        }));
    }
    const double reply = gamebench::median(times);
    report("code reply: parse, gold read and write, popup removal", reply, 2.0);
    gamebench::note("  of which the gold's read, add and store alone",
                    medianMs(200, [] { UserDataController::addMoney(1); }));
    std::printf("  gold after the replies: %d\n", UserDataController::getMoney());
}

/// The built view drawn every frame on the headless renderer (the runner's path).
void benchFrames(const LargestMap& map) {
    gamebench::onHeadlessGame("drawn frames are", [&map](gamebench::HeadlessGame& game) {
        engine::Director& director = game.director();
        makeCurrent(game.app(), map);
        director.replaceScene(MapViewerScreen::createScene());
        for (int i = 0; i < 10; ++i) {
            director.mainLoopPass(engine::Director::kFrameSeconds);
        }
        MapViewerScreen* screen = nullptr;
        for (engine::Node* child : director.getRunningScene()->getChildren()) {
            screen = screen ? screen : dynamic_cast<MapViewerScreen*>(child);
        }
        auto frame = [&] { game.passAndDraw(); };
        report("one drawn frame of the map view at the opening zoom", medianMs(300, frame), 4.0);
        if (screen && screen->getScrollView()) {
            screen->getScrollView()->setZoomScale(0.25f);
            report("one drawn frame at the minimum zoom 0.25 (whole map)", medianMs(300, frame), 16.0);
        }
    });
}

} // namespace

int main() {
    const gamebench::ScratchSave save("map_view_bench");
    if (!save.ready()) {
        return 1;
    }
    const fs::path& folder = save.folder();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const LargestMap map = findLargestMap(FENNARU_BENCH_ASSET_DIR);
    // The generated map is found before the pack's files (its name is none of theirs).
    files->addSearchPath(folder.string());
    LargestMap fixture;
    {
        engine::TestDriver driver;
        GameApplication app;
        if (!gamebench::launchInJapanese(app)) {
            return 1;
        }
        driver.step();
        makeCurrent(app, map);
        benchBuild(driver, map);
        fixture = writeLargeFixture(folder);
        makeCurrent(app, fixture);
        benchBuild(driver, fixture);
        benchDragAndPinch(driver);
        benchSlider(driver);
        benchCodeReply(driver);
    }
    benchFrames(fixture);
    return 0;
}

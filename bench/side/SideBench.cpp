// Figures of the side screens on the test driver (fixed 1/60 s passes, null renderer), printed next
// to their targets:
// - the credits' per-frame update with every credits row, and the whole 88.5 s roll;
// - the opening's and the epilogue's whole timelines;
// - building the music room with every track listed, and a manual page turn;
// - one frame of the opening drawn on the headless renderer.
//
//   side_bench

#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/app/GameApplication.h"
#include "game/app/TZButton.h"
#include "game/data/SqlConnection.h"
#include "game/data/StageClearController.h"
#include "game/scenes/flow/ResultScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/EndingScene.h"
#include "game/scenes/side/EndingStoryScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/scenes/side/MusicListScene.h"
#include "game/scenes/side/OpeningScene.h"
#include "support/GameBench.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gamebench::medianMs;
using gamebench::millisecondsOf;
using gamebench::report;

void finishWorld(int world) {
    for (int dungeon = 1; dungeon <= 6; ++dungeon) {
        for (int stage = 1; stage <= 5; ++stage) {
            StageClearController::insert(StageClearData{world, dungeon, stage});
        }
    }
}

/// Runs passes until a scene of type T is running; returns the passes.
template <class T> int runUntilScene(engine::TestDriver& driver, int maxFrames) {
    int passes = 0;
    driver.runUntil(
        [&] {
            ++passes;
            return driver.findByType<T>() != nullptr;
        },
        maxFrames);
    return passes;
}

/// Fills the credits to 25 rows (52 labels with the top title and "The End").
void fillCreditsRows() {
    SqlConnection master(DBType::Master);
    const int rows = master.firstInt("select count(*) from ending", 0);
    for (int id = rows + 1; id <= 25; ++id) {
        master.execute("insert into ending (id, title_jp, title_en, position_type, name_type) values (" +
                       std::to_string(1000 + id) + ", 'スタッフ', 'Staff', " + std::to_string(id % 3) +
                       ", '1,2')");
    }
}

void benchCredits(engine::TestDriver& driver) {
    fillCreditsRows();
    driver.runScene(EndingScene::createScene(0.25f, 0.75f, {}, {}, {}, {}, {}));
    auto* credits = driver.findByType<EndingScene>();
    std::printf("credits: %zu labels in the roll\n", credits->getLabels().size());
    const double update = medianMs(2000, [&] { credits->update(engine::TestDriver::kStep); });
    report("credits per-frame update (the update alone)", update, 0.1);

    const double roll = millisecondsOf([&] {
        driver.runScene(EndingScene::createScene(0.25f, 0.75f, {}, {}, {}, {}, {}));
        runUntilScene<ResultScene>(driver, 6000);
    });
    report("whole credits roll to the result (88.5 s of passes)", roll, 1000.0);
}

void benchStories(engine::TestDriver& driver) {
    const double opening = millisecondsOf([&] {
        driver.runScene(OpeningScene::createScene());
        runUntilScene<TitleScene>(driver, 6000);
    });
    report("whole opening timeline to the title (86.5 s of passes)", opening, 1000.0);
    const double epilogue = millisecondsOf([&] {
        driver.runScene(EndingStoryScene::createScene(0.25f, 0.75f, {}, {}, {}, {}, {}));
        runUntilScene<EndingScene>(driver, 6000);
    });
    report("whole epilogue timeline to the credits (86.5 s of passes)", epilogue, 1000.0);
}

void benchMusicRoomAndManual(engine::TestDriver& driver) {
    driver.runScene(engine::Scene::create());
    const double build = medianMs(50, [&] {
        engine::Scene* scene = MusicListScene::createScene();
        (void)scene;
    });
    report("music room build (two progress reads, 14 buttons)", build, 10.0);

    ManualLayer* manual = ManualLayer::create();
    manual->show(ManualAll, 0);
    driver.runningScene()->addChild(manual);
    driver.step();
    // A tap on an arrow through the dispatch, the new page shown in that pass; next and back in turn.
    bool forward = true;
    const double turn = medianMs(200, [&] {
        driver.tapNode(forward ? manual->getNextArrow() : manual->getPreviousArrow());
        forward = !forward;
    });
    report("manual page turn (a tap on an arrow and its pass)", turn, 2.0);
    const double pass = medianMs(200, [&] { driver.step(); });
    gamebench::note("  of which a pass without a tap", pass);
}

/// The opening drawn every frame on the headless renderer (the runner's path).
void benchOpeningFrames() {
    gamebench::onHeadlessGame("the drawn opening frame is", [](gamebench::HeadlessGame& game) {
        game.director().replaceScene(OpeningScene::createScene());
        game.director().mainLoopPass(engine::Director::kFrameSeconds);
        const double frame = medianMs(600, [&] { game.passAndDraw(); });
        report("one drawn frame of the opening (median)", frame, 4.0);
    });
}

} // namespace

int main() {
    const gamebench::ScratchSave save("side_bench");
    if (!save.ready()) {
        return 1;
    }
    {
        engine::TestDriver driver;
        GameApplication app;
        if (!gamebench::launchInJapanese(app)) {
            return 1;
        }
        driver.step();
        finishWorld(1);
        ChallengeStageInfo stage = app.getCurrentChallengeStageInfo();
        stage.worldId = 1;
        app.setCurrentChallengeStageInfo(stage);

        benchMusicRoomAndManual(driver);
        benchStories(driver);
        // World 3 goes straight to the result; the figures are the same for every world.
        stage.worldId = 3;
        app.setCurrentChallengeStageInfo(stage);
        benchCredits(driver);
    }
    benchOpeningFrames();
    return 0;
}

// Widget figures: a drag event over a scroll view of 300 buttons, building the largest collection
// grid (250 cells with a sprite and two labels), and a 100-row table reload.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace engine;

// Times three widget jobs, each on a Director and scene made anew here, so that nothing is left
// over from the benchmark before it. The widgets that stay for the whole run are built ahead of
// the timed loop, while the grid is built inside it because building is what it measures. Two
// small callback types count what the widgets ask or report, and the counts are printed per
// iteration to show that the timed work really took place. Each benchmark destroys the Director
// before its local callback objects go out of scope.
Scene* freshScene() {
    Director::destroyInstance();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoopPass(Director::kFrameSeconds);
    return scene;
}

struct ScrollCounter : ScrollViewDelegate {
    long scrolls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

void BM_DragEventOver300Buttons(benchmark::State& state) {
    Scene* scene = freshScene();
    Director* director = Director::getInstance();
    ScrollView* view = ScrollView::create({640, 1136});
    view->setDirection(ScrollView::Direction::VERTICAL);
    // 300 buttons at 60 units each fill the 18000 exactly: they sit at 30, 90 and so on up to
    // 17970, with gaps of 10 between their heights of 50.
    view->setContainerSize({640, 300 * 60});
    view->setInertiaEnabled(false);
    ScrollCounter counter;
    view->setDelegate(&counter);
    for (int i = 0; i < 300; ++i) {
        Button* button = Button::create();
        button->setContentSize({600, 50});
        button->setPosition(320, 30.0f + 60.0f * static_cast<float>(i));
        view->getContainer()->addChild(button);
    }
    scene->addChild(view);
    // The touch starts outside the loop, and the later moves and the end use the same id 1, so the
    // whole run is one long drag.
    director->touchesBegan({{1, {320, 600}}});
    director->mainLoopPass(Director::kFrameSeconds);
    float y = 600;
    float step = 3;
    for (auto _ : state) {
        y += step;
        // The drag turns once it has passed a limit: from 600 it climbs to 1002, that event is
        // still sent, and the next one is at 999. Below 200 it turns at 198.
        if (y > 1000 || y < 200) {
            step = -step;
        }
        director->touchesMoved({{1, {320, y}}});
        director->mainLoopPass(Director::kFrameSeconds);
    }
    // Proof that the events scrolled: nearly one content move per drag event.
    state.counters["scrolls_per_event"] =
        static_cast<double>(counter.scrolls) / static_cast<double>(state.iterations());
    // The counter is a local of this function, so the view must let go of it first; ending the
    // touch then cannot call it.
    view->setDelegate(nullptr);
    director->touchesEnded({{1, {320, y}}});
    director->mainLoopPass(Director::kFrameSeconds);
    Director::destroyInstance();
}

void BM_BuildCollectionGrid250(benchmark::State& state) {
    Scene* scene = freshScene();
    for (auto _ : state) {
        ScrollView* view = ScrollView::create({640, 900});
        view->setContainerSize({640, 50 * 130});
        for (int i = 0; i < 250; ++i) {
            Button* cell = Button::create();
            cell->setContentSize({120, 120});
            // Five columns and 50 rows: cell 7 is in column 2 and row 1, at x 320 and y 195. The
            // 50 rows of 130 fill the container's 6500.
            cell->setPosition(70.0f + 125.0f * static_cast<float>(i % 5),
                              65.0f + 130.0f * static_cast<float>(i / 5));
            Sprite* icon = Sprite::create();
            icon->setContentSize({64, 64});
            cell->addChild(icon);
            cell->addChild(Label::createWithTTF("Lv." + std::to_string(i % 50), "", 18));
            cell->addChild(Label::createWithTTF("No." + std::to_string(i), "", 14));
            view->getContainer()->addChild(cell);
        }
        scene->addChild(view);
        view->removeFromParent();
        // Ends a frame in each iteration, so that the removed grid's autoreleased objects can be
        // freed instead of piling up over the run. The pass is part of the figure.
        Director::getInstance()->mainLoopPass(Director::kFrameSeconds);
    }
    Director::destroyInstance();
}

struct HundredRows : TableViewDataSource {
    int requested = 0;
    Size cellSizeForTable(TableView*) override { return {640, 120}; }
    int numberOfCellsInTableView(TableView*) override { return 100; }
    // Reuses a cell when the table has one to give and makes a new one only when dequeueCell
    // returns null.
    TableViewCell* tableCellAtIndex(TableView* table, int) override {
        ++requested;
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
};

void BM_TableReload100Rows(benchmark::State& state) {
    Scene* scene = freshScene();
    HundredRows rows;
    TableView* table = TableView::create(&rows, {640, 900});
    scene->addChild(table);
    // Drops any requests made while the table was created and added, so that the count covers the
    // timed reloads alone.
    rows.requested = 0;
    for (auto _ : state) {
        table->reloadData();
    }
    // Shows how many rows a reload asks for: a height of 900 has room for 7.5 rows of 120, so a
    // figure near 100 would mean that rows out of view are fetched too.
    state.counters["cells_requested_per_reload"] =
        static_cast<double>(rows.requested) / static_cast<double>(state.iterations());
    Director::destroyInstance();
}

} // namespace

BENCHMARK(BM_DragEventOver300Buttons)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildCollectionGrid250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableReload100Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

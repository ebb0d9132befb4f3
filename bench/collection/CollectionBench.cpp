// Figures of the collection screens, headless on the full content pack, printed next to their
// targets:
// - the weapon grid (every weapon owned, so every cell has its compare badge) and the monster grid,
//   from createScene to the first drawn frame; the monster grid with its seven sheets loaded the first
//   time and cached;
// - the detail popup shown again (its window reused);
// - one paid forge step in the detail popup of the weapon grid: the gold and the level written, the
//   labels, and the refresh of every compare badge; the two committed writes are measured apart too;
// - the talks list with every talk seen, to its first drawn frame;
// - a drag event on the weapon grid.
//
//   bench_collection [--software]

#include "engine/core/Clock.h"
#include "engine/core/Platform.h"
#include "game/app/TZButton.h"
#include "game/data/ArtsController.h"
#include "game/data/InventoryArtsController.h"
#include "game/data/TalkController.h"
#include "game/data/TalkManageController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/collection/BoardCollectionViewLayer.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/collection/ItemDetailPopupLayer.h"
#include "game/scenes/collection/SmithPopupLayer.h"
#include "support/GameBench.h"

using gamebench::Figures;
using gamebench::measure;
using gamebench::note;
using gamebench::report;

namespace {

engine::Scene* weaponGrid(int attack) {
    return ItemCollectionViewLayer::createScene(CollectionType::Arts, 0, {1}, attack, {}, false, false, 0);
}

engine::Scene* monsterGrid() {
    return ItemCollectionViewLayer::createScene(CollectionType::Monster, 0, {-1}, 0, {}, false, false, 0);
}

} // namespace

int main(int argc, char** argv) {
    gamebench::ScratchSave save("fennaru-bench-collection");
    engine::Clock::getInstance()->setStartUnixSeconds(1800000000);
    gamebench::HeadlessGame bench;
    if (!save.ready() || !bench.start(gamebench::HeadlessGame::softwareAsked(argc, argv))) {
        return 1;
    }
    const int runs = 30;
    // Every weapon owned and every talk seen, plenty of gold.
    for (const ItemCollectionData& weapon : ArtsController::getAllItemCollection()) {
        if (weapon.isUnacquired) {
            InventoryArtsController::insert(weapon.id);
        }
    }
    for (const auto& talk : TalkController::getAllTalkId()) {
        TalkManageController::insertTalkManage(0, talk.first, true);
    }
    UserDataController::updateMoney(99999999);

    std::printf("collection screens, headless (%s), 640 x 1136, full content pack\n",
                bench.renderer().driverName().c_str());
    const double monstersFirst = gamebench::millisecondsOf([&] { bench.showAndDraw(monsterGrid()); });
    const Figures monsters = measure(runs, [&] { bench.showAndDraw(monsterGrid()); });
    const Figures weapons = measure(runs, [&] { bench.showAndDraw(weaponGrid(25)); });
    auto* grid = dynamic_cast<ItemCollectionViewLayer*>(bench.screen());
    const size_t cells = grid->getCells().size();

    // The detail popup of the worn weapon, shown again and again on its reused window.
    ItemDetailPopupLayer* detail = grid->getDetailPopup();
    auto showDetail = [&] {
        grid->touchObjectEvent(grid->getCells().front(), engine::Widget::TouchEventType::ENDED);
    };
    showDetail();
    bench.passAndDraw();
    std::vector<double> showMs;
    const Figures detailAgain = measure(runs, [&] {
        showMs.push_back(gamebench::millisecondsOf(showDetail));
        bench.passAndDraw();
    });
    for (int pass = 0; pass < 10; ++pass) {
        bench.passAndDraw(); // the opening ends
    }

    // A paid step from level 1 each time: the forge is shown (not counted), then one step.
    SmithPopupLayer* forge = detail->getForgePopup();
    const ItemCollectionData& worn = detail->getItem();
    auto showForgeAtLevelOne = [&] {
        forge->showPopup(SmithType::Arts, worn.name, 1, worn.power, worn.rarity,
                         worn.maxLevel > 1 ? worn.maxLevel : 10);
    };
    std::vector<double> stepMs;
    measure(runs, [&] {
        showForgeAtLevelOne();
        stepMs.push_back(gamebench::millisecondsOf([&] { forge->forgeStep(); }));
    });
    int gold = 99999999;
    const Figures twoWrites = measure(runs, [&] {
        UserDataController::updateMoney(--gold);
        InventoryArtsController::updatePowerLevel(worn.id, 1);
    });

    // Drags on the weapon grid, one event each, through the real touch path.
    bench.showAndDraw(weaponGrid(25));
    const engine::Vec2 start{320.0f, 600.0f};
    bench.director().touchesBegan({engine::TouchPoint{1, start}});
    float y = start.y;
    std::vector<double> dragMs;
    for (int k = 0; k < 300; ++k) {
        y += (k / 50) % 2 == 0 ? 3.0f : -3.0f;
        dragMs.push_back(gamebench::millisecondsOf([&] {
            bench.director().touchesMoved({engine::TouchPoint{1, {start.x, y}}});
        }));
    }
    bench.director().touchesEnded({engine::TouchPoint{1, {start.x, y}}});

    std::vector<double> talksBuildMs;
    const Figures talks = measure(runs, [&] {
        engine::Scene* scene = nullptr;
        talksBuildMs.push_back(
            gamebench::millisecondsOf([&] { scene = BoardCollectionViewLayer::createScene(); }));
        bench.showAndDraw(scene);
    });

    report("monster grid, its seven sheets loaded the first time", monstersFirst, 250.0);
    report("monster grid, sheets cached (median)", monsters.median, 120.0);
    std::printf("  weapon grid: %zu cells, each with a compare badge\n", cells);
    report("weapon grid, first visit", weapons.first, 150.0);
    report("weapon grid, warm (median)", weapons.median, 150.0);
    report("detail popup shown again (median)", gamebench::median(showMs), 10.0);
    report("detail popup shown again (worst)", gamebench::worst(showMs), 10.0);
    note("  with its first frame drawn (median)", detailAgain.median);
    report("paid forge step in the detail popup (median)", gamebench::median(stepMs), 16.0);
    report("paid forge step in the detail popup (worst)", gamebench::worst(stepMs), 16.0);
    note("  of which the gold and level writes alone (median)", twoWrites.median);
    report("drag event on the weapon grid (median)", gamebench::median(dragMs), 0.5);
    report("drag event on the weapon grid (worst)", gamebench::worst(dragMs), 0.5);
    report("talks list, every talk seen, first visit", talks.first, 40.0);
    report("talks list, every talk seen, warm (median)", talks.median, 40.0);
    note("  of which the build alone, before its first frame (median)", gamebench::median(talksBuildMs));
    return 0;
}

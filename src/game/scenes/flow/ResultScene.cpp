#include "game/scenes/flow/ResultScene.h"

#include "engine/core/Scene.h"
#include "game/app/UiSupport.h"

engine::Scene* ResultScene::createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                        std::vector<InventoryArtsData> arts,
                                        std::vector<InventoryProtectorData> protectors,
                                        std::vector<MoneyData> money,
                                        std::vector<InventoryOopartsData> ooparts, bool flag) {
    (void)flag;
    engine::Scene* scene = engine::Scene::create();
    if (ResultScene* layer = create()) {
        layer->setup(rateBefore, rateAfter, skillIds, arts, protectors, money, ooparts);
        scene->addChild(layer, 1);
    }
    return scene;
}

engine::Scene* ResultScene::createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                        std::vector<InventoryArtsData> arts,
                                        std::vector<InventoryProtectorData> protectors,
                                        std::vector<MoneyData> money,
                                        std::vector<InventoryOopartsData> ooparts) {
    return createScene(rateBefore, rateAfter, std::move(skillIds), std::move(arts), std::move(protectors),
                       std::move(money), std::move(ooparts), false);
}

ResultScene* ResultScene::create() {
    auto* layer = new ResultScene();
    return engine::finishCreate(layer, layer->init());
}

bool ResultScene::init() {
    const engine::Size win = UiSupport::winSize();
    return initWithColor({0, 16, 0, 180}, win.width, win.height);
}

void ResultScene::setup(float, float, const std::vector<int>&, const std::vector<InventoryArtsData>&,
                        const std::vector<InventoryProtectorData>&, const std::vector<MoneyData>&,
                        const std::vector<InventoryOopartsData>&) {}

int ResultScene::ratePercent(float rate) {
    return static_cast<int>(rate * 100.0f);
}

std::string ResultScene::resultShareText(int, int, float) {
    return {};
}

engine::Size ResultScene::tableCellSizeForIndex(engine::TableView* table, int) {
    return cellSizeForTable(table);
}

engine::Size ResultScene::cellSizeForTable(engine::TableView*) {
    return {0.0f, static_cast<float>(rowHeight)};
}

engine::TableViewCell* ResultScene::tableCellAtIndex(engine::TableView*, int) {
    return nullptr;
}

int ResultScene::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<int>(rewordList.size());
}

void ResultScene::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

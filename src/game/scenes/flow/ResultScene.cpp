#include "game/scenes/flow/ResultScene.h"

#include "game/app/StandInScreen.h"

#include <utility>

engine::Scene* ResultScene::createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                        std::vector<InventoryArtsData> arts,
                                        std::vector<InventoryProtectorData> protectors,
                                        std::vector<MoneyData> money,
                                        std::vector<InventoryOopartsData> ooparts, bool showInterstitial) {
    engine::Scene* scene = StandInScreen::createScene<ResultScene>("ResultScene");
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<ResultScene*>(child)) {
            layer->values_ = RunResultValues{rateBefore,
                                             rateAfter,
                                             std::move(skillIds),
                                             std::move(arts),
                                             std::move(protectors),
                                             std::move(money),
                                             std::move(ooparts)};
            layer->showInterstitial_ = showInterstitial;
        }
    }
    return scene;
}

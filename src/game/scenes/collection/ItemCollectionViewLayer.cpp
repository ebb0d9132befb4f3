#include "game/scenes/collection/ItemCollectionViewLayer.h"

#include "engine/core/Scene.h"
#include "game/app/StandInScreen.h"

engine::Scene* ItemCollectionViewLayer::createScene(CollectionType type, int money,
                                                    const std::vector<int>& equippedIds, int equippedValue,
                                                    const std::vector<int>& newIds, bool isPictureBook,
                                                    bool isPrepareBookMode, int seriesId) {
    engine::Scene* scene = StandInScreen::createScene<ItemCollectionViewLayer>("ItemCollectionViewLayer");
    for (auto* layer : scene->getChildrenOfType<ItemCollectionViewLayer>()) {
        layer->request_ = Request{type,   money,         equippedIds,       equippedValue,
                                  newIds, isPictureBook, isPrepareBookMode, seriesId};
    }
    return scene;
}

ItemCollectionViewLayer* ItemCollectionViewLayer::create() {
    return StandInScreen::createLayer<ItemCollectionViewLayer>();
}

#include "game/scenes/collection/ItemCollectionViewLayer.h"

#include "game/app/StandInScreen.h"

engine::Scene* ItemCollectionViewLayer::createScene(CollectionType type, int money,
                                                    const std::vector<int>& equippedIds, int equippedValue,
                                                    const std::vector<int>& newIds, bool isPictureBook) {
    (void)type;
    (void)money;
    (void)equippedIds;
    (void)equippedValue;
    (void)newIds;
    (void)isPictureBook;
    return StandInScreen::createScene<ItemCollectionViewLayer>("ItemCollectionViewLayer");
}

ItemCollectionViewLayer* ItemCollectionViewLayer::create() {
    return StandInScreen::createLayer<ItemCollectionViewLayer>();
}

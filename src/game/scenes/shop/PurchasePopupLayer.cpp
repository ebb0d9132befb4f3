#include "game/scenes/shop/PurchasePopupLayer.h"

#include "game/app/StandInScreen.h"

PurchasePopupLayer* PurchasePopupLayer::create() {
    return StandInScreen::createLayer<PurchasePopupLayer>();
}

void PurchasePopupLayer::showPopup() {
    ENGINE_LOG_INFO("screens", "PurchasePopupLayer is not built yet: the popup closes at once");
    removeFromParent();
}

#include "game/scenes/collection/ItemDetailPopupLayer.h"

#include "engine/core/Log.h"
#include "game/app/UiSupport.h"

ItemDetailPopupLayer* ItemDetailPopupLayer::create() {
    auto* layer = new ItemDetailPopupLayer();
    return engine::finishCreate(layer, layer->init());
}

bool ItemDetailPopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor({0, 0, 0, 160}, win.width, win.height)) {
        return false;
    }
    // Closed popups stay as hidden children of their opener.
    touchGuard_.enable([this] {
        setVisible(false);
        scheduleOnce([this](float) { touchGuard_.disable(); }, 0.0f, "close");
    });
    return true;
}

void ItemDetailPopupLayer::showPopup(CollectionType type, const ItemCollectionData& record, int money,
                                     bool isPictureBook, bool secondFlag) {
    ENGINE_LOG_INFO("screens", "ItemDetailPopupLayer is not built yet: an empty stand-in opens");
    values_ = Shown{type, record, money, isPictureBook, secondFlag};
}

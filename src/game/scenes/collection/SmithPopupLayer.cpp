#include "game/scenes/collection/SmithPopupLayer.h"

#include "engine/core/Log.h"
#include "game/app/UiSupport.h"

SmithPopupLayer* SmithPopupLayer::create() {
    auto* layer = new SmithPopupLayer();
    return engine::finishCreate(layer, layer->init());
}

bool SmithPopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor({0, 0, 0, 160}, win.width, win.height)) {
        return false;
    }
    // A tap anywhere closes the stand-in; it is removed after the touch is done with it.
    touchGuard_.enable([this] { scheduleOnce([this](float) { removeFromParent(); }, 0.0f, "close"); });
    return true;
}

void SmithPopupLayer::showPopup(SmithType type, const std::string& name, int level, int total, int rarity,
                                int maxLevel) {
    ENGINE_LOG_INFO("screens", "SmithPopupLayer is not built yet: an empty stand-in opens");
    values_ = Shown{type, name, level, total, rarity, maxLevel};
    shown_ = true;
}

/*
 * Builds a talk overlay that starts hidden with its touches off, and on entering the running scene
 * hands control back to its `SystemLayer` parent.
 */
#include "game/talk/TalkLayerStage.h"

#include "game/stage/SystemLayer.h"

TalkLayerStage* TalkLayerStage::create() {
    auto* layer = new TalkLayerStage();
    return engine::finishCreate(layer, layer->init());
}

bool TalkLayerStage::init() {
    if (!TalkLayer::init()) {
        return false;
    }
    buildOverlay(true);
    dismiss();
    return true;
}

void TalkLayerStage::setLayerTouchEnable(bool on) {
    if (on) {
        touchListener_.enable(); // no talk to advance: touches are only kept from the stage
    } else {
        touchListener_.disable();
    }
}

void TalkLayerStage::dismiss() {
    setVisible(false);
    setLayerTouchEnable(false);
}

void TalkLayerStage::onEnteredRunningScene() {
    // Under a parent of another type the cast gives null and entering does nothing.
    if (auto* hud = dynamic_cast<SystemLayer*>(getParent())) {
        hud->resumeTalk();
    }
}

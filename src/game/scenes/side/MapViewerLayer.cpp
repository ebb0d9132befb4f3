/*
 * Hands the overlay's node tree to the shared map builder and keeps what comes back for the
 * getters. Creation only prepares the loading state; setup() adds a full-window frame node, has
 * the builder fill it and stores the resulting pointers and sheet names. The back key from init()
 * and the back button from setup() both end in closePopup(), which undoes the touch swallowing
 * that the builder's last step switched on.
 */
#include "game/scenes/side/MapViewerLayer.h"

#include "engine/core/Scene.h"
#include "game/app/UiSupport.h"
#include "game/scenes/side/MapViewBuilder.h"
#include "game/scenes/side/MapViewerLayerDelegate.h"

MapViewerLayer* MapViewerLayer::create() {
    auto* layer = new MapViewerLayer();
    return engine::finishCreate(layer, layer->init());
}

engine::Scene* MapViewerLayer::createScene() {
    return UiSupport::sceneWithLayer<MapViewerLayer>();
}

bool MapViewerLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    MapViewBuilder::initHost(this, [this] { closePopup(); });
    return true;
}

void MapViewerLayer::setup() {
    frameNode_ = engine::Node::create();
    frameNode_->setPosition(0.0f, 0.0f);
    frameNode_->setContentSize(UiSupport::winSize());
    addChild(frameNode_);
    MapViewBuilder::Host host;
    host.host = this;
    host.uiParent = frameNode_;
    host.listener = this;
    host.backAction = [this] { closePopup(); };
    // Swallowing starts as the builder's last step, once the loading label has gone.
    host.finish = [this] { setLayerTouchEnable(true); };
    MapViewBuilder::Result built = MapViewBuilder::build(host);
    scrollView_ = built.scrollView;
    tiledMap_ = built.tiledMap;
    textureSheetName_ = built.textureSheetName;
    monsterSheetName_ = built.monsterSheetName;
    closeButton_ = built.backButton;
}

void MapViewerLayer::setLayerTouchEnable(bool on) {
    if (on) {
        touchListener_.enable();
    } else {
        touchListener_.disable();
    }
}

void MapViewerLayer::closePopup() {
    // The back key and the button may both ask in one frame; the owner hears of one close only.
    if (!getParent()) {
        return;
    }
    setLayerTouchEnable(false);
    UiSupport::playEffect("cancel.mp3");
    MapViewerLayerDelegate* delegate = delegate_;
    // Held until this returns: the close runs inside the overlay's own button and key handlers.
    engine::RefPtr<MapViewerLayer> keepAlive(this);
    removeFromParentAndCleanup(true);
    // The delegate may add or remove nodes here, since the overlay has already left the tree.
    if (delegate) {
        delegate->callbackMapViewerLayer();
    }
}

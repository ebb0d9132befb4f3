#include "game/scenes/side/MapViewerLayer.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/app/UiSupport.h"
#include "game/scenes/side/MapViewerLayerDelegate.h"

MapViewerLayer* MapViewerLayer::create() {
    auto* layer = new MapViewerLayer();
    return engine::finishCreate(layer, layer->init());
}

void MapViewerLayer::setup() {
    ENGINE_LOG_INFO("screens", "MapViewerLayer is not built yet: a stand-in with a close button opens");
    touchListener_.enable();
    engine::Size win = UiSupport::winSize();
    closeButton_ = engine::Button::create("btn_cancel.png");
    if (closeButton_) {
        closeButton_->setPosition({win.width / 2, win.height / 8});
        closeButton_->setName("map_viewer_close");
        addChild(closeButton_);
        UiSupport::onRelease(closeButton_, [this] { close(); });
    }
    UiSupport::onBackKey(this, [this] { close(); });
}

void MapViewerLayer::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    touchListener_.disable();
    UiSupport::playEffect("cancel.mp3");
    MapViewerLayerDelegate* delegate = delegate_;
    engine::RefPtr<MapViewerLayer> keep(this);
    removeFromParentAndCleanup(true);
    if (delegate) {
        delegate->callbackMapViewerLayer();
    }
}

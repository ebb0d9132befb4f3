#include "game/scenes/side/ManualLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"

ManualLayer* ManualLayer::create() {
    auto* layer = new ManualLayer();
    return engine::finishCreate(layer, layer->init());
}

bool ManualLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor({0, 0, 0, 200}, win.width, win.height)) {
        return false;
    }
    touchGuard_.enable();
    return true;
}

void ManualLayer::show(ManualType type, int) {
    ENGINE_LOG_INFO("screens", "ManualLayer is not built yet: a stand-in with a close button opens");
    type_ = type;
    const engine::Size win = UiSupport::winSize();
    closeButton_ = TZButton::create();
    closeButton_->setName("closeButton");
    closeButton_->loadTextures("btn_cancel.png", "", "");
    closeButton_->setPosition(win.width / 2.0f, win.height / 2.0f);
    UiSupport::onRelease(closeButton_, [this] { close(); });
    addChild(closeButton_, 1);
}

void ManualLayer::close() {
    // The delegate is told after the layer left the tree; keep it alive until then.
    engine::RefPtr<ManualLayer> self(this);
    ManualLayerDelegate* delegate = delegate_;
    touchGuard_.disable();
    removeFromParent();
    if (delegate) {
        delegate->callbackManualLayer();
    }
}

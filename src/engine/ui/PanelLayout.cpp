/*
 * Sizes, fills and clips a rectangular container, with visit wrapping the inherited drawing in a
 * clip and draw filling the background.
 */
#include "engine/ui/PanelLayout.h"

#include "engine/core/Renderer.h"
#include "engine/ui/UiDrawing.h"

namespace engine {

PanelLayout* PanelLayout::create(Size size) {
    auto* panel = new PanelLayout();
    if (!finishCreate(panel, panel->init())) {
        return nullptr;
    }
    panel->setContentSize(size);
    return panel;
}

bool PanelLayout::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(false);
    return true;
}

void PanelLayout::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // A hidden panel takes the plain path, so no clip is pushed for it.
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    // Push and pop must stay paired, or the clip would also apply to nodes drawn later.
    renderer.pushClipRect(UiDrawing::worldRect(parentToWorld * getNodeToParentTransform(), getContentSize()));
    Widget::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

void PanelLayout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (background_.a != 0) {
        UiDrawing::fillRect(renderer, nodeToWorld, getContentSize(), background_, getDisplayedOpacity());
    }
}

} // namespace engine

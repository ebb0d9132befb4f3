#pragma once

#include "engine/core/Layer.h"
#include "game/talk/ModalTouchListener.h"

class MapViewerLayerDelegate;

namespace engine {
class Button;
}

/// Stand-in until the map viewer is built: a layer that blocks what lies under it and offers one
/// close button; the back key closes it too. Closing: touches off, "cancel.mp3", the layer removes
/// itself, then the delegate (not owned) is told. Main thread only.
class MapViewerLayer : public engine::Layer {
public:
    static MapViewerLayer* create();

    void setDelegate(MapViewerLayerDelegate* delegate) { delegate_ = delegate; }
    /// Builds the close button and turns touches on.
    void setup();
    void close();
    engine::Button* getCloseButton() const { return closeButton_; }

protected:
    MapViewerLayer() : touchListener_(this) {}

private:
    MapViewerLayerDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Button* closeButton_ = nullptr;
    bool closed_ = false;
};

#pragma once

#include "engine/core/LayerColor.h"
#include "game/talk/ModalTouchListener.h"

/// The busy spinner: a dimmed full-screen layer that takes every touch and turns a wheel in the middle
/// of the screen. It has no time-out; whoever adds it removes it from its parent to end it. The touch
/// guard goes with the spinner. Main thread only.
class ProgressIndicator : public engine::LayerColor {
public:
    /// One picture of the wheel lasts this long, in seconds.
    static constexpr float kWheelPictureSeconds = 0.1f;
    static constexpr int kWheelPictures = 8;

    /// A new spinner (autoreleased), or null when the layer cannot be set up.
    static ProgressIndicator* create();
    bool init() override;

    /// The node that holds the background and the wheel.
    engine::Node* getWheelNode() const { return wheelNode_; }

protected:
    ProgressIndicator() : touchListener_(this) {}

private:
    void addWheel();

    ModalTouchListener touchListener_;
    engine::Node* wheelNode_ = nullptr;
};

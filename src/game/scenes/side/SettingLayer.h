#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/side/SettingDelegate.h"
#include "game/talk/ModalTouchListener.h"

namespace engine {
class Label;
class MenuItemToggle;
class Node;
class Ref;
class Scene;
class Slider;
} // namespace engine

/// The settings popup of the "other" menu over a veil that swallows every touch: a play-speed
/// toggle and the sound-volume slider. Changes take effect and are stored at once; the close button
/// is the only way out. Main thread only.
class SettingLayer : public engine::LayerColor {
public:
    /// Panel child tags.
    static constexpr int kVolumeSliderTag = 1;
    static constexpr int kVolumeLabelTag = 2;

    /// The veil only; show() builds the window.
    static SettingLayer* create();
    /// A scene holding a new popup without its window (no screen uses it).
    static engine::Scene* createScene();
    bool init() override;

    /// Builds the window. Once, right after create().
    void show();

    /// The slider's handler: the value of the panel's child with tag 1 becomes the sound volume.
    void valueChanged(engine::Ref* sender, int event);

    virtual SettingDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(SettingDelegate* delegate) { delegate_ = delegate; }

    engine::Node* getPanel() const { return panel_; }
    engine::MenuItemToggle* getSpeedToggle() const { return speedToggle_; }

protected:
    SettingLayer() : touchListener_(this) {}

private:
    void addTitle(float frameHeight, float a);
    void addCloseButton();
    void addSpeedRow(float frameHeight, float a);
    void addVolumeRow(float frameHeight, float a);
    void onSpeedTapped();

    SettingDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Node* panel_ = nullptr;
    float margin_ = 0.0f;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* speedLabel_ = nullptr;
    engine::MenuItemToggle* speedToggle_ = nullptr;
};

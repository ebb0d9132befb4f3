/*
 * Builds a modal settings window whose controls write straight to the stored play speed and the
 * sound volume. init() makes the veil and starts taking touches; show() then creates the panel
 * first, because the title, the close button and both rows are attached to it. The title and the
 * rows are placed by the frame's height, the close button by the window's size. Closing saves
 * nothing, as the handlers have already passed on each change.
 */
#include "game/scenes/side/SettingLayer.h"

#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/Slider.h"
#include "game/app/GameApplication.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/data/UserDataController.h"

namespace {

constexpr engine::Color4B kVeilColour{0, 16, 0, 240};
constexpr float kPanelHeightShare = 0.75f;
constexpr float kFrameInset = 30.0f;
constexpr float kMargin = 10.0f;
constexpr float kLabelSize = 42.0f;

// Adds a text to the panel, anchored at its bottom centre. Returns null, with nothing added, when
// the label cannot be made, so a caller must check the result before using it.
engine::Label* addLabel(engine::Node* panel, const char* key, float a, engine::Vec2 position) {
    engine::Label* label =
        engine::Label::createWithTTF(LocalizedString(key, ""), UiSupport::kFont, kLabelSize * a);
    if (label) {
        label->setAnchorPoint({0.5f, 0.0f});
        label->setPosition(position);
        panel->addChild(label);
    }
    return label;
}

} // namespace

SettingLayer* SettingLayer::create() {
    auto* layer = new SettingLayer();
    return engine::finishCreate(layer, layer->init());
}

engine::Scene* SettingLayer::createScene() {
    return UiSupport::sceneWithLayer<SettingLayer>();
}

bool SettingLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kVeilColour, win.width, win.height)) {
        return false;
    }
    // Modal: the menu below cannot be touched while the settings are up.
    touchListener_.enable();
    return true;
}

void SettingLayer::show() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // Set before addTitle() runs, which reads it for the title's drop.
    margin_ = kMargin * a;

    // Everything is placed from the window centre, the panel's origin.
    panel_ = engine::Node::create();
    panel_->setName("panel");
    panel_->setPosition(win.width / 2.0f, win.height / 2.0f);
    panel_->setContentSize(engine::Size(win.width, kPanelHeightShare * win.height));
    addChild(panel_);

    const engine::Size panelSize = panel_->getContentSize();
    // The inset is the total for both sides, not per side: at a layout factor of 1 a window 1000
    // high gives a panel of 750 and a frame of 720.
    const engine::Size frameSize(panelSize.width - kFrameInset * a, panelSize.height - kFrameInset * a);
    if (auto* frame = engine::Scale9Sprite::create("window_frame.png")) {
        frame->setContentSize(frameSize);
        panel_->addChild(frame);
    }
    addTitle(frameSize.height, a);
    addCloseButton();
    addSpeedRow(frameSize.height, a);
    addVolumeRow(frameSize.height, a);
}

void SettingLayer::addTitle(float frameHeight, float a) {
    titleLabel_ =
        engine::Label::createWithTTF(LocalizedString("SETTING_TITLE", ""), UiSupport::kFont, kLabelSize * a);
    if (titleLabel_) {
        titleLabel_->setName("title");
        titleLabel_->setAnchorPoint({0.5f, 1.0f});
        // Heights count from the middle of the panel, so half the frame height is the frame's top
        // edge. A frame of 720 with a margin of 10 puts the title's top at 360 - 30 = 330.
        titleLabel_->setPosition(0.0f, frameHeight / 2.0f - 3.0f * margin_);
        panel_->addChild(titleLabel_);
    }
}

void SettingLayer::addCloseButton() {
    const engine::Size win = UiSupport::winSize();
    engine::Button* close = engine::Button::create("btn_cancel.png");
    close->setName("closeButton");
    const engine::Size size = close->getContentSize();
    // Fits the button into the panel's top-right corner. 0.375 is half of kPanelHeightShare and
    // must change with it: in a 640 x 1000 window an 80 x 80 button goes to (280, 335), so its
    // edges meet 320 and 375.
    close->setPosition(win.width / 2.0f - size.width / 2.0f, 0.375f * win.height - size.height / 2.0f);
    UiSupport::onRelease(close, [this] {
        UiSupport::playEffect("cancel.mp3");
        // Stays last in the handler: removal can free this layer, so nothing may use it
        // afterwards.
        removeFromParent();
    });
    panel_->addChild(close);
}

void SettingLayer::addSpeedRow(float frameHeight, float a) {
    // The casts drop the fraction so the row sits at a whole height: a frame of 725 gives 217.5,
    // placed at 217.
    speedLabel_ = addLabel(panel_, "SETTING_SPEED", a,
                           {0.0f, static_cast<float>(static_cast<int>(0.3f * frameHeight))});
    speedToggle_ = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref*) { onSpeedTapped(); },
        {engine::MenuItemImage::create("on_1.png"), engine::MenuItemImage::create("off_1.png")});
    speedToggle_->setName("speedToggle");
    // Item 0, the "on" image, stands for a stored speed of 0; any other stored value selects item
    // 1.
    speedToggle_->setSelectedIndex(UserDataController::getPlaySpeed() == 0 ? 0 : 1);
    engine::Menu* menu = engine::Menu::create({speedToggle_});
    menu->setName("speedMenu");
    menu->setAnchorPoint({0.5f, 0.0f});
    menu->setPosition(0.0f, static_cast<float>(static_cast<int>(0.2f * frameHeight)));
    panel_->addChild(menu);
}

// Writes 1 when the stored speed is 0, and 0 for anything else, so even an unexpected 2 comes back
// into the pair.
void SettingLayer::onSpeedTapped() {
    // The stored value decides, not the toggle: both agree since the toggle opened on the stored one.
    UserDataController::updatePlaySpeed(UserDataController::getPlaySpeed() == 0 ? 1 : 0);
}

void SettingLayer::addVolumeRow(float frameHeight, float a) {
    if (engine::Label* label = addLabel(panel_, "SETTING_VOLUME", a, {0.0f, -0.3f * frameHeight})) {
        label->setTag(kVolumeLabelTag);
    }
    engine::Slider* slider =
        engine::Slider::create("sliderTrackL.png", "sliderThumbL.png", "sliderProgressL.png");
    slider->setName("volumeSlider");
    slider->setAnchorPoint({0.5f, 0.0f});
    slider->setPosition(0.0f, -0.4f * frameHeight);
    // valueChanged() finds the slider by this tag, so no other child of the panel may carry it.
    slider->setTag(kVolumeSliderTag);
    slider->setRange(0.0f, 1.0f);
    const GameApplication* app = GameApplication::getInstance();
    // Set after the range, so that the value is within it. With no application object the slider
    // starts at full volume.
    slider->setValue(app ? app->getIsMusic() : 1.0f);
    // Added after setValue(), so that showing the stored volume does not count as a change and
    // write it back.
    slider->addValueChangedListener([this](engine::Slider* sender, float) { valueChanged(sender, 0); });
    panel_->addChild(slider);
}

// Ignores both arguments and reads the slider from the panel. Before show() there is no panel, and
// the call does nothing.
void SettingLayer::valueChanged(engine::Ref* /*sender*/, int /*event*/) {
    if (!panel_) {
        return;
    }
    if (auto* slider = dynamic_cast<engine::Slider*>(panel_->getChildByTag(kVolumeSliderTag))) {
        UiSupport::applySoundVolume(slider->getValue());
    }
}

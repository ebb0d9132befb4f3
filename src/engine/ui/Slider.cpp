/*
 * Turns a touch position into a value within a range and draws that value as a thumb position and
 * a partly shown progress picture. A touch goes through hitTest and the touch handlers to
 * setValueFromTouch, which calls setValue and then the listener. The loaders, setRange and
 * setValue finish in layout, which places the pictures from the content size and fraction().
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Slider* Slider::create(const std::string& track, const std::string& thumb, const std::string& progress) {
    auto* slider = new Slider();
    if (!finishCreate(slider, slider->init())) {
        return nullptr;
    }
    slider->loadBarTexture(track);
    slider->loadProgressBarTexture(progress);
    slider->loadSlidBallTexture(thumb);
    return slider;
}

// Returns null for an empty name, so assigning the result also clears the caller's field. The node
// tree holds the picture; the field is a plain pointer to it.
Sprite* Slider::replacePicture(Sprite* old, const std::string& name, int z) {
    if (old) {
        old->removeFromParent();
    }
    if (name.empty()) {
        return nullptr;
    }
    Sprite* sprite = Sprite::create(name);
    if (sprite) {
        addChild(sprite, z);
    }
    return sprite;
}

void Slider::loadBarTexture(const std::string& name) {
    track_ = replacePicture(track_, name, 0);
    if (track_) {
        track_->setAnchorPoint({0.0f, 0.0f});
        track_->setPosition(0.0f, 0.0f);
        setContentSize(track_->getContentSize());
    }
    layout();
}

void Slider::loadProgressBarTexture(const std::string& name) {
    progress_ = replacePicture(progress_, name, 1);
    if (progress_) {
        progress_->setAnchorPoint({0.0f, 0.5f});
        // Saved before layout() crops the picture, because later crops are measured from this full
        // rect.
        progressFullRect_ = progress_->getTextureRect();
    }
    layout();
}

void Slider::loadSlidBallTexture(const std::string& name) {
    thumb_ = replacePicture(thumb_, name, 2);
    if (thumb_) {
        thumb_->setAnchorPoint({0.5f, 0.5f});
    }
    layout();
}

void Slider::setRange(float minimum, float maximum) {
    // Written as a negation so that a NaN limit is caught too.
    if (!(minimum < maximum)) {
        ENGINE_LOG_WARN("ui", "slider: minimum %g is not below maximum %g; the value stays at the minimum",
                        minimum, maximum);
    }
    minimum_ = minimum;
    maximum_ = maximum;
    setValue(value_);
}

void Slider::setValue(float value) {
    if (std::isnan(value) || !(minimum_ < maximum_)) {
        value = minimum_;
    }
    // The inner max keeps clamp's low bound from exceeding its high bound: a range of 5 to 2
    // clamps between 5 and 5.
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    layout();
}

float Slider::fraction() const {
    if (!(minimum_ < maximum_)) {
        return 0.0f;
    }
    return (value_ - minimum_) / (maximum_ - minimum_);
}

void Slider::layout() {
    Size size = getContentSize();
    float f = fraction();
    if (thumb_) {
        thumb_->setPosition(size.width * f, size.height * 0.5f);
    }
    if (progress_) {
        progress_->setPosition(0.0f, size.height * 0.5f);
        // Show the left part of the progress picture, from the minimum to the value.
        Rect shown = progressFullRect_;
        // Starts from the full width, not the current one, or repeated calls would keep shrinking
        // it. A 120 wide picture at fraction 0.25 shows 30.
        shown.size.width = progressFullRect_.size.width * f;
        if (progress_->isTextureRectRotated()) {
            progress_->setScaleX(f);
        } else {
            progress_->setTextureRect(shown);
        }
    }
}

bool Slider::hitTest(Vec2 worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    Size size = getContentSize();
    // With a 200x10 track and a 30x30 thumb the area runs from (-15, -10) and measures 230x30.
    float margin = thumb_ ? thumb_->getContentSize().width * 0.5f : 0.0f;
    float height = std::max(size.height, thumb_ ? thumb_->getContentSize().height : 0.0f);
    float bottom = (size.height - height) * 0.5f;
    return Rect(-margin, bottom, size.width + 2.0f * margin, height).containsPoint(local);
}

void Slider::setValueFromTouch(Vec2 worldPoint) {
    float width = getContentSize().width;
    float f = width > 0.0f ? convertToNodeSpace(worldPoint).x / width : 0.0f;
    // Touches in the thumb margin beyond the track's ends clamp to the minimum or maximum.
    setValue(minimum_ + std::clamp(f, 0.0f, 1.0f) * (maximum_ - minimum_));
    // The listener is copied so it can replace itself while running, and the slider is retained in
    // case the listener releases it.
    if (ValueChangedCallback callback = valueChanged_) {
        RefPtr<Slider> keepAlive(this);
        callback(this, value_);
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    if (isPressed()) {
        setValueFromTouch(touch->getLocation());
    }
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    // Other fingers do not move the thumb.
    if (isPressed() && touch->getID() == trackedTouchId()) {
        setValueFromTouch(touch->getLocation());
    }
}

} // namespace engine

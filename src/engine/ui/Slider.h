#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {

class Sprite;

/// A horizontal slider: a track picture, an optional progress picture showing the span from the
/// minimum to the value, and a thumb. The content size is the track's.
///
/// Touching the track jumps the thumb there; dragging moves it. Every touch move (and the jump on
/// began) sends value-changed with the new value. setValue clamps to the range and sends nothing.
/// A range whose minimum is not below its maximum keeps the value at the minimum (logged); NaN
/// counts as the minimum.
class Slider : public Widget {
public:
    using ValueChangedCallback = std::function<void(Slider* slider, float value)>;

    /// File names through the search paths ("" for none); missing pictures draw the placeholder.
    static Slider* create(const std::string& track, const std::string& thumb,
                          const std::string& progress = "");

    void loadBarTexture(const std::string& name);
    void loadProgressBarTexture(const std::string& name);
    void loadSlidBallTexture(const std::string& name);

    void setRange(float minimum, float maximum);
    float getMinimumValue() const { return minimum_; }
    float getMaximumValue() const { return maximum_; }
    void setValue(float value);
    float getValue() const { return value_; }

    void addValueChangedListener(ValueChangedCallback callback) { valueChanged_ = std::move(callback); }

    /// The track, widened by the thumb's half width at each end so the ends are easy to grab.
    bool hitTest(Vec2 worldPoint) const override;

    Sprite* getThumb() const { return thumb_; }
    Sprite* getProgressBar() const { return progress_; }

protected:
    Slider() = default;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

private:
    Sprite* replacePicture(Sprite* old, const std::string& name, int z);
    void setValueFromTouch(Vec2 worldPoint);
    void layout();
    float fraction() const;

    Sprite* track_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    Rect progressFullRect_;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    float value_ = 0.0f;
    ValueChangedCallback valueChanged_;
};

} // namespace engine

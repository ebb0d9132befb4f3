/*
 * Builds the completion meter and redraws it from a rate. `create` scales the whole node, so
 * `setup` can lay out the frame, gauge and labels in unscaled points. `updateCompRate` then
 * changes the rate text and the gauge's texture window, colour and visibility, without moving a
 * child. The frame and gauge are either both set or both null, which is why testing the frame
 * alone is enough before the gauge is used.
 */
#include "game/stage/actors/CompleteBox.h"

#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kFramePicture = "complete_box_frame.png";
constexpr const char* kGaugePicture = "complete_box_gauge.png";
constexpr float kPercentFontSize = 14.0f;
constexpr float kRateFontSize = 24.0f;
// Bottom centre: the gauge keeps its foot on the frame's foot while its height changes.
const engine::Vec2 kGrip(0.5f, 0.0f);
constexpr engine::Color3B kFullColour{34, 139, 34};
constexpr engine::Color3B kPartColour{255, 165, 0};

float scaleFor(CompleteBoxType type) {
    switch (type) {
    case COMPLETE_BOX_TYPE_SMALL:
        return 0.5f;
    case COMPLETE_BOX_TYPE_LARGE:
        return 1.5f;
    default:
        return 1.0f;
    }
}

engine::Label* blackLabel(const std::string& text, float designSize) {
    engine::Label* label =
        engine::Label::createWithTTF(text, actor_support::kFontFile, designSize * actor_support::posAdjust());
    if (label) {
        label->setColor(engine::Color3B::black());
        label->setAnchorPoint(kGrip);
    }
    return label;
}

} // namespace

CompleteBox* CompleteBox::create(CompleteBoxType type) {
    auto* box = new CompleteBox();
    box->init();
    box->setScale(scaleFor(type));
    box->setup();
    return engine::finishCreate(box, true);
}

void CompleteBox::setup() {
    frame = engine::Sprite::create(kFramePicture);
    gauge = engine::Sprite::create(kGaugePicture);
    if (!frame || !gauge) {
        ENGINE_LOG_WARN("CompleteBox", "a picture of the completion box is missing; it stays empty");
        frame = nullptr;
        gauge = nullptr;
        return;
    }
    frame->setAnchorPoint(kGrip);
    addChild(frame);
    gauge->setAnchorPoint(kGrip);
    gauge->setPosition(frame->getPosition());
    addChild(gauge, 1);

    engine::Size frameSize = frame->getContentSize();
    if (engine::Label* percent = blackLabel("%", kPercentFontSize)) {
        engine::Size size = percent->getContentSize();
        percent->setPosition(frame->getPositionX() + frameSize.width / 2.0f - 1.6f * size.width,
                             frame->getPositionY() + 4.0f / 7.0f * size.height);
        addChild(percent, 2);
    }
    // The blank text's height fixes the label's place once; later texts are set without placing it
    // again.
    rateLabel = blackLabel(" ", kRateFontSize);
    if (rateLabel) {
        rateLabel->setPosition(frame->getPositionX(),
                               frame->getPositionY() + rateLabel->getContentSize().height / 3.0f);
        addChild(rateLabel, 2);
    }
    nodeSize = frameSize;
}

void CompleteBox::updateCompRate(float rate) {
    // A NaN would fail both colour comparisons below and end up orange, and casting it to an
    // integer is undefined.
    if (!std::isfinite(rate)) {
        ENGINE_LOG_WARN("CompleteBox", "completion rate is not a number; shown as 0");
        rate = 0.0f;
    }
    if (rateLabel) {
        // Single precision on purpose: 7 of 10 boxes shows 70.
        rateLabel->setString(std::to_string(static_cast<int>(rate * 100.0f)));
    }
    if (!frame) {
        return;
    }
    engine::Size frameSize = frame->getContentSize();
    // The gauge is limited to the frame's height, but the text above is not: a rate of 1.2 shows
    // 120 over a full gauge.
    float height = std::clamp(frameSize.height * rate, 0.0f, frameSize.height);
    // Texture rows count from the top, so the window starts at the part left empty: height 100 at
    // rate 0.25 shows rows 75 to 100. The frame's size is used for the gauge's texture, so both
    // pictures need the same size.
    gauge->setTextureRect(engine::Rect(0.0f, frameSize.height - height, frameSize.width, height));
    if (rate >= 1.0f) {
        gauge->setColor(kFullColour);
        gauge->setVisible(true);
    } else if (rate <= 0.0f) {
        gauge->setVisible(false);
    } else {
        gauge->setColor(kPartColour);
        gauge->setVisible(true);
    }
}

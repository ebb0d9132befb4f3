#include "game/stage/actors/CompleteBox.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/app/UiSupport.h"

#include <string>

namespace {

constexpr float kRateFontSize = 24.0f;
constexpr engine::Color3B kFullColour{34, 139, 34};
constexpr engine::Color3B kPartColour{255, 165, 0};

float scaleFor(CompleteBoxType type) {
    switch (type) {
    case 1:
        return 0.5f;
    case 2:
        return 1.5f;
    default:
        return 1.0f;
    }
}

} // namespace

CompleteBox* CompleteBox::create(CompleteBoxType type) {
    auto* box = new CompleteBox();
    return engine::finishCreate(box, box->initWithType(type));
}

bool CompleteBox::initWithType(CompleteBoxType type) {
    if (!Node::init()) {
        return false;
    }
    setScale(scaleFor(type));
    frame_ = engine::Sprite::create("complete_box_frame.png");
    gauge_ = engine::Sprite::create("complete_box_gauge.png");
    if (!frame_ || !gauge_) {
        return false;
    }
    frame_->setAnchorPoint({0.5f, 0.0f});
    addChild(frame_);
    gauge_->setAnchorPoint({0.5f, 0.0f});
    addChild(gauge_, 1);
    nodeSize_ = frame_->getContentSize();
    rateLabel_ =
        engine::Label::createWithTTF(" ", UiSupport::kFont, kRateFontSize * UiSupport::layoutFactor());
    if (rateLabel_) {
        rateLabel_->setColor(engine::Color3B::black());
        rateLabel_->setAnchorPoint({0.5f, 0.0f});
        rateLabel_->setPosition(0.0f, rateLabel_->getContentSize().height / 3.0f);
        addChild(rateLabel_, 2);
    }
    return true;
}

void CompleteBox::updateCompRate(float rate) {
    const engine::Size full = nodeSize_;
    const float filled = full.height * (rate > 1.0f ? 1.0f : (rate > 0.0f ? rate : 0.0f));
    if (rateLabel_) {
        rateLabel_->setString(std::to_string(static_cast<int>(rate * 100.0f)));
    }
    gauge_->setTextureRect(engine::Rect(0.0f, full.height - filled, full.width, filled));
    gauge_->setVisible(rate > 0.0f);
    gauge_->setColor(rate >= 1.0f ? kFullColour : kPartColour);
}

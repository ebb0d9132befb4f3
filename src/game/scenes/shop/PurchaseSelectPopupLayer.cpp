#include "game/scenes/shop/PurchaseSelectPopupLayer.h"

#include "engine/core/TemplateFiller.h"
#include "engine/render/Label.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"

namespace {

constexpr int kShortageGold = 3000;
constexpr float kCloseSeconds = 0.05f;

} // namespace

PurchaseSelectPopupLayer* PurchaseSelectPopupLayer::create() {
    auto* layer = new PurchaseSelectPopupLayer();
    return engine::finishCreate(layer, layer->init());
}

bool PurchaseSelectPopupLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor({0, 0, 0, 200}, win.width, win.height)) {
        return false;
    }
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_FREE_OR_PAID);
    setVisible(false);
    return true;
}

void PurchaseSelectPopupLayer::showPopup() {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    setVisible(true);
    touchListener_.enable();
    if (window_) {
        return;
    }
    window_ = engine::Node::create();
    window_->setPosition(win.width / 2.0f, win.height / 2.0f);
    addChild(window_, 1);
    const std::string text =
        engine::TemplateFiller::fill(LocalizedString("PURCHASE_SELECT_TITLE", ""), {kShortageGold});
    if (auto* label = engine::Label::createWithTTF(text, UiSupport::kFont, 30.0f * f)) {
        label->setName("purchaseSelectTitle");
        label->setDimensions(0.85f * win.width, 0.0f);
        label->setAlignment(engine::TextHAlignment::Center);
        window_->addChild(label);
    }
    TZButton* close = TZButton::create();
    close->setName("purchaseSelectClose");
    close->loadTextureNormal("btn_cancel.png");
    close->setPosition(0.0f, -0.15f * win.height);
    UiSupport::onRelease(close, [this] { onClose(); });
    window_->addChild(close);
}

void PurchaseSelectPopupLayer::onClose() {
    UiSupport::playEffect("cancel.mp3");
    UiSupport::squashThen(window_, kCloseSeconds, [this] { removeFromParent(); });
}

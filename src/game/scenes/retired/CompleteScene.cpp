/*
 * Lays the same picture down twice: once whole and tinted black, then cut into thin strips in its
 * own colours on top, as far down as the completion rate reaches. init() reads the rate once and
 * hands it to both drawDot() and addLabels(), so strips and digits agree. Everything is built
 * inside init(), so create() already gives a finished screen and no further call is needed.
 */
#include "game/scenes/retired/CompleteScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/FadeIn.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/data/StageController.h"
#include "game/scenes/collection/CollectionScreenFrame.h"
#include "game/scenes/shop/GachaScene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr engine::Color4B kBackgroundColour{240, 230, 140, 255};
constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr int kFullRate = 100;
constexpr float kStripShare = 0.01f;
// Far inside the range of int, so the cast in completionRate() is well defined.
constexpr float kLargestRate = 1.0e6f;

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                        const engine::Color4B& colour) {
    // Callers give sizes for a layout factor of 1; they are scaled here. The result is null when
    // no label could be made, so a caller that goes on to use it must check.
    auto* label = engine::Label::createWithTTF(text, UiSupport::kFont, size * UiSupport::layoutFactor());
    if (label) {
        label->setPosition(position);
        label->setTextColor(colour);
        parent->addChild(label);
    }
    return label;
}

} // namespace

engine::Scene* CompleteScene::createScene() {
    return UiSupport::sceneWithLayer<CompleteScene>();
}

CompleteScene* CompleteScene::create() {
    auto* layer = new CompleteScene();
    return engine::finishCreate(layer, layer->init());
}

int CompleteScene::completionRate() {
    const float rate = StageController::getTotalCompRate();
    // An empty stage table divides nothing by nothing; a number out of int's range would not convert.
    const bool usable = std::isfinite(rate) && std::fabs(rate) < kLargestRate;
    // The cast cuts towards zero: 99.9 gives 99, so 100 appears only when it is really reached.
    return usable ? static_cast<int>(rate) : 0;
}

bool CompleteScene::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    UiSupport::onBackKey(this, &CompleteScene::goBack);
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_BONUS);
    const int rate = completionRate();

    engine::Sprite* silhouette = engine::Sprite::create(kPicture);
    silhouette->setName("silhouette");
    silhouette->setPosition(win.width / 2.0f, win.height / 2.0f);
    silhouette->setColor(engine::Color3B(0, 0, 0));
    addChild(silhouette);
    const engine::Size size = silhouette->getContentSize();
    // The silhouette is placed by its centre but drawDot() wants the middle of its bottom edge: in
    // a window 1000 high, a picture 600 high has that edge at y 200.
    drawDot(engine::Vec2(win.width / 2.0f, (win.height - size.height) / 2.0f), size, rate);

    addLabels(rate);
    CollectionScreenFrame::addBackButton(this, &CompleteScene::goBack);
    return true;
}

void CompleteScene::addLabels(int rate) {
    const engine::Size win = UiSupport::winSize();
    addLabel(this, LocalizedString("BONUS_TITLE", ""), 42.0f,
             engine::Vec2(win.width / 2.0f, 0.8f * win.height), kBlack);
    addLabel(this, LocalizedString("BONUS_COMPLETE", ""), 38.0f,
             engine::Vec2(win.width / 2.0f, 0.25f * win.height), kBlack);
    engine::Label* rateLabel = addLabel(this, engine::formatString("%d", rate), 120.0f,
                                        engine::Vec2(win.width / 2.0f, 0.18f * win.height), kRed);
    if (!rateLabel) {
        return;
    }
    rateLabel->setName("rateLabel");
    // The sign's place depends on the measured width of the digits, so they must exist first:
    // digits 140 wide centred at x 320 put it at x 390.
    const engine::Vec2 percentAt(rateLabel->getPositionX() + rateLabel->getContentSize().width / 2.0f,
                                 rateLabel->getPositionY());
    if (engine::Label* percent = addLabel(this, "%", 38.0f, percentAt, kBlack)) {
        percent->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    }
}

void CompleteScene::drawDot(engine::Vec2 origin, engine::Size size, int rate) {
    // The loop below includes its last index, so without this a rate of 0 would still draw strip
    // 0.
    if (rate <= 0) {
        return;
    }
    const engine::Size strip(size.width, size.height * kStripShare);
    // A rate above 100 would otherwise cut strips from below the picture.
    const int last = std::min(rate, kFullRate);
    for (int i = 0; i <= last; ++i) {
        const float top = static_cast<float>(i) * strip.height;
        // At 100 % the last strip starts at the picture's bottom edge; the sprite clamps it.
        engine::Sprite* piece =
            engine::Sprite::create(kPicture, engine::Rect(0.0f, top, strip.width, strip.height));
        if (!piece) {
            continue;
        }
        piece->setName(engine::formatString("strip%d", i));
        // The texture rectangle is measured down from the top but y grows upwards, hence the
        // subtraction: in a picture 600 high, strip 25 is cut at 150 and placed 450 above
        // origin.y.
        piece->setPosition(origin.x, origin.y + size.height - top);
        addChild(piece, kStripZ);
        // The fades all start together and differ only in length, so the colour seems to run
        // downwards: strip 10 takes 0.5 s and strip 40 takes 2 s. At 100 or more the whole picture
        // is in colour at once.
        if (rate < kFullRate) {
            piece->setOpacity(0);
            piece->runAction(engine::FadeIn::create(static_cast<float>(i) * kFadeStepSeconds));
        }
    }
}

void CompleteScene::goBack() {
    UiSupport::playEffect("cancel.mp3");
    engine::Director::getInstance()->replaceScene(GachaScene::createScene());
}

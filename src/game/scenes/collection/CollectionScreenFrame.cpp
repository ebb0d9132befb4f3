/*
 * Builds the back button and the title, attaches them to the given screen at the same z-order and
 * returns them for further changes; it keeps no state of its own.
 */
#include "game/scenes/collection/CollectionScreenFrame.h"

#include "engine/render/Label.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"

namespace {

constexpr float kTitleSize = 38.0f;
constexpr int kFrameZ = 1;

} // namespace

TZButton* CollectionScreenFrame::addBackButton(engine::Node* screen, std::function<void()> onBack) {
    TZButton* back = TZButton::create();
    back->setName("backButton");
    back->loadTextureNormal("btn_back.png");
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, UiSupport::winSize().height);
    // The callback is moved into the release handler, so `onBack` must not be used after this
    // line.
    UiSupport::onRelease(back, std::move(onBack));
    screen->addChild(back, kFrameZ);
    return back;
}

engine::Label* CollectionScreenFrame::addTitle(engine::Node* screen, const std::string& text,
                                               const char* name, float y) {
    auto* title =
        engine::Label::createWithTTF(text, UiSupport::kFont, kTitleSize * UiSupport::layoutFactor());
    // Nothing has been added to the screen at this point, so a failed font leaves a screen without
    // a title.
    if (!title) {
        return nullptr;
    }
    title->setName(name);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(UiSupport::winSize().width / 2.0f, y);
    screen->addChild(title, kFrameZ);
    return title;
}

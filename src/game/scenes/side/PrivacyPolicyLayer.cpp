/*
 * Shows a text file from the language folder as a full-screen notice. init() gives only the
 * background and the ways back; createScene() then calls setup(), which hides the ad banner, loads
 * the text and lays it out. Both ways back run leave(), which has to build the menu anew because
 * opening the notice replaced the menu's scene.
 */
#include "game/scenes/side/PrivacyPolicyLayer.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "game/app/GameApplication.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/scenes/shop/AdManager.h"
#include "game/scenes/side/OtherSelectScene.h"

#include <string>

namespace {

constexpr engine::Color4B kBackground{0, 16, 0, 255};
constexpr const char* kSystemFont = "Arial Rounded MT Bold";
/// Text size and drop below the top edge, in points (not scaled by the layout factor).
constexpr float kTextSize = 16.0f;
constexpr float kTextDrop = 100.0f;
// Above the text, which is added at 0, so the button stays on top where the two overlap.
constexpr int kBackButtonZ = 101;

// The language is asked for at each call, so the notice follows the setting at the time it is
// opened. A missing file and an empty one look alike here: both give an empty string, and the
// screen still opens.
std::string policyText() {
    const std::string path = std::string(GameApplication::languageFolder(UiSupport::isJapanese())) + "/" +
                             PrivacyPolicyLayer::kTextFile;
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        ENGINE_LOG_WARN("privacy", "%s is missing or empty: the notice shows no text", path.c_str());
    }
    return text;
}

} // namespace

engine::Scene* PrivacyPolicyLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (PrivacyPolicyLayer* layer = create()) {
        layer->setup();
        scene->addChild(layer);
    }
    return scene;
}

PrivacyPolicyLayer* PrivacyPolicyLayer::create() {
    auto* layer = new PrivacyPolicyLayer();
    return engine::finishCreate(layer, layer->init());
}

bool PrivacyPolicyLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackground, win.width, win.height)) {
        return false;
    }
    UiSupport::onBackKey(this, [this] { leave(); });
    TZButton* back = TZButton::create();
    back->setName("backButton");
    back->loadTextureNormal("btn_back.png");
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, win.height);
    UiSupport::onRelease(back, [this] { leave(); });
    addChild(back, kBackButtonZ);
    return true;
}

void PrivacyPolicyLayer::setup() {
    // There may be no ad manager; the notice is then laid out all the same.
    if (AdManager* ads = AdManager::getInstance()) {
        ads->hiddenBannerAdfuri();
    }
    const engine::Size win = UiSupport::winSize();
    engine::Label* text = engine::Label::createWithSystemFont(policyText(), kSystemFont, kTextSize);
    if (!text) {
        return;
    }
    text->setName("policyText");
    // Wrapped to the screen width at free height, then fixed to the wrapped size and left-aligned.
    text->setDimensions(win.width, 0.0f);
    const engine::Size wrapped = text->getContentSize();
    text->setDimensions(wrapped.width, wrapped.height);
    text->setHorizontalAlignment(engine::TextHAlignment::Left);
    text->setAnchorPoint({0.0f, 1.0f});
    text->setPosition(0.0f, win.height - kTextDrop);
    // Has to follow the measuring above: before this line the content size is that of the wrapped
    // text, which the second setDimensions() needs; afterwards it is the window's.
    text->setContentSize(win);
    addChild(text, 0);
}

void PrivacyPolicyLayer::leave() {
    UiSupport::playEffect("cancel.mp3");
    engine::Director::getInstance()->replaceScene(OtherSelectScene::createScene());
}

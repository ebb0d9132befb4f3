/*
 * Builds a menu screen of eight rows under a title and a back button. init() places everything
 * once; each row pairs a title with an action, which its button runs after a click sound.
 * Depending on the row, the action adds a popup to this layer, replaces the whole scene or calls
 * WebLauncherManager. The back key and the back button share leaveForTitle(), so both play the
 * same sound and lead to the same place.
 */
#include "game/scenes/side/OtherSelectScene.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/app/WebLauncherManager.h"
#include "game/data/StageClearController.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/ManualLayer.h"
#include "game/scenes/side/PrivacyPolicyLayer.h"
#include "game/scenes/side/SettingLayer.h"
#include "game/scenes/side/TextEditPopupLayer.h"

#include <functional>
#include <string>

namespace {

constexpr engine::Color4B kBackground{0, 16, 0, 255};
constexpr float kTitleSize = 38.0f;
constexpr float kRowTitleSize = 36.0f;
// Popups are added at 99, 100 or 900, above the rows' 10, so that they cover the row buttons.
constexpr int kRowZ = 10;
constexpr int kManualZ = 900;
constexpr int kSettingZ = 100;
constexpr int kCodeEntryZ = 99;

// Sent by both openSettings() and openPrivacy() with the same values, so the event alone does not
// tell which of the two rows was tapped.
void sendButtonEvent() {
    GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_BUTTON, "", ANALYTICS_BUTTON_LABEL_PAID_TITLE,
                               ANALYTICS_ITEM_ACTION_NONE);
}

} // namespace

engine::Scene* OtherSelectScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (OtherSelectScene* layer = create()) {
        scene->addChild(layer);
    } else {
        ENGINE_LOG_ERROR("other", "the other menu could not be made");
    }
    return scene;
}

OtherSelectScene* OtherSelectScene::create() {
    auto* layer = new OtherSelectScene();
    return engine::finishCreate(layer, layer->init());
}

bool OtherSelectScene::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackground, win.width, win.height)) {
        return false;
    }
    UiSupport::onBackKey(this, [this] { leaveForTitle(); });
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_STAGE_SELECT);
    addBackButton();
    addTitle();
    addRows();
    return true;
}

void OtherSelectScene::addBackButton() {
    const engine::Size win = UiSupport::winSize();
    TZButton* back = TZButton::create();
    back->setName("backButton");
    back->loadTextureNormal("btn_back.png");
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, win.height);
    UiSupport::onRelease(back, [this] { leaveForTitle(); });
    addChild(back);
}

void OtherSelectScene::addTitle() {
    const engine::Size win = UiSupport::winSize();
    engine::Label* title = engine::Label::createWithTTF(LocalizedString("OTHER_TITLE", ""), UiSupport::kFont,
                                                        kTitleSize * UiSupport::layoutFactor());
    // Without a label the menu goes on untitled; nothing else here depends on it.
    if (!title) {
        return;
    }
    title->setName("title");
    // The drop follows the label's own height: a title 40 high is placed 60 below the top edge.
    title->setPosition(win.width / 2.0f, win.height - 1.5f * title->getContentSize().height);
    addChild(title);
}

void OtherSelectScene::addRows() {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    // Read once: the manual shows the count of the time the menu was built.
    const int clearedWorlds = StageClearController::getClearWorldCount();
    struct Row {
        std::string title;
        std::function<void()> action;
    };
    // The order here is the order on screen, top row first. Seven titles come from the string
    // table; the last is written out and stays the same in every language.
    const Row rows[] = {
        {LocalizedString("OTHER_MANUAL", ""), [this, clearedWorlds] { openManual(clearedWorlds); }},
        {LocalizedString("OTHER_SETTING", ""), [this] { openSettings(); }},
        {LocalizedString("OTHER_PRIVACY", ""), [this] { openPrivacy(); }},
        {LocalizedString("OTHER_FENNARU", ""), [] { WebLauncherManager::show(WEB_LAUNCHER_OTHER_FENNARU); }},
        {LocalizedString("OTHER_PELGRUM", ""), [] { WebLauncherManager::show(WEB_LAUNCHER_OTHER_PELGRUM); }},
        {LocalizedString("OTHER_ORBETTA", ""), [] { WebLauncherManager::show(WEB_LAUNCHER_OTHER_ORBETTA); }},
        {LocalizedString("OTHER_SHUMVEL", ""), [] { WebLauncherManager::show(WEB_LAUNCHER_OTHER_SHUMVEL); }},
        {"ゴールド補填", [this] { openCodeEntry(); }},
    };
    // Counts from 1: the names (row1 to row8) and the height formula below both build on that.
    int row = 1;
    for (const Row& entry : rows) {
        TZButton* button = TZButton::create();
        button->setName("row" + std::to_string(row));
        button->loadTextureNormal("status_frame.png");
        button->setScale9Enabled(true);
        button->setContentSize(engine::Size(0.8f * win.width, 0.1f * win.height));
        button->setAnchorPoint({0.5f, 0.5f});
        // Rows step down by 2/18 of the height: row 1 is centred at 15/18, row 8 at 1/18. The step
        // is about 0.111 and a button is 0.1 high, so a narrow gap remains between neighbours. A
        // ninth row would land at -1/18, off the screen, so adding one means changing this formula
        // and the button height.
        button->setPosition(win.width / 2.0f, win.height * static_cast<float>(17 - 2 * row) / 18.0f);
        button->setTitleFontName(UiSupport::kFont);
        button->setTitleFontSize(kRowTitleSize * a);
        button->setTitleText(entry.title);
        // The action is copied into the handler because the row array is local: a reference to the
        // entry would dangle once addRows() has returned and a button is tapped.
        UiSupport::onRelease(button, [action = entry.action] {
            UiSupport::playEffect("click.mp3");
            action();
        });
        addChild(button, kRowZ);
        ++row;
    }
}

void OtherSelectScene::openManual(int clearedWorlds) {
    if (ManualLayer* manual = ManualLayer::create()) {
        manual->show(ManualAll, clearedWorlds);
        addChild(manual, kManualZ);
    }
}

void OtherSelectScene::openSettings() {
    if (SettingLayer* setting = SettingLayer::create()) {
        addChild(setting, kSettingZ);
        setting->show();
    }
    // Outside the check above, so the tap is reported even when the popup could not be made.
    sendButtonEvent();
}

void OtherSelectScene::openPrivacy() {
    engine::Director::getInstance()->replaceScene(PrivacyPolicyLayer::createScene());
    sendButtonEvent();
}

void OtherSelectScene::openCodeEntry() {
    if (TextEditPopupLayer* entry = TextEditPopupLayer::create(Compensation)) {
        addChild(entry, kCodeEntryZ);
    }
}

void OtherSelectScene::leaveForTitle() {
    UiSupport::playEffect("cancel.mp3");
    engine::Director::getInstance()->replaceScene(TitleScene::createScene(true));
}

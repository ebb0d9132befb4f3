/*
 * Builds a menu from a local table in which each row holds a button's place, caption key, click
 * flag and a function that makes the scene to open. The path is createScene, create, init; init
 * reports the screen, puts on the frame with title and back handling, then adds the buttons. A
 * release builds its target scene at that moment and replaces the running one. addMenuFrame is
 * static and takes the layer and the back action as arguments, so another menu can use the same
 * frame with its own way back.
 */
#include "game/scenes/collection/PicturebookSelectScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/scenes/collection/BoardCollectionViewLayer.h"
#include "game/scenes/collection/CollectionScreenFrame.h"
#include "game/scenes/collection/ItemCollectionViewLayer.h"
#include "game/scenes/collection/SeriesSelectScene.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/MusicListScene.h"
#include "game/scenes/side/OpeningScene.h"

#include <functional>

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};

void switchTo(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(scene);
}

// The grid entries differ only in the type. The other arguments are fixed here, so a change to
// them reaches all four grids.
engine::Scene* pictureBookGrid(CollectionType type) {
    return ItemCollectionViewLayer::createScene(type, 0, {-1}, 0, {}, true);
}

void backToTitle() {
    UiSupport::playEffect("cancel.mp3");
    switchTo(TitleScene::createScene(true));
}

// `row` counts ninths of the window height from the bottom, `x` is a finished coordinate, and
// `titleSize` is still to be multiplied by the layout factor. `key` is both the button's node name
// and its string-table key.
struct Entry {
    float row;
    float x;
    bool half;
    float titleSize;
    const char* key;
    bool click;
    // A function and not a ready scene, so that showing the menu creates none of the scenes behind
    // it.
    std::function<engine::Scene*()> open;
};

} // namespace

engine::Scene* PicturebookSelectScene::createScene() {
    return UiSupport::sceneWithLayer<PicturebookSelectScene>();
}

PicturebookSelectScene* PicturebookSelectScene::create() {
    auto* layer = new PicturebookSelectScene();
    return engine::finishCreate(layer, layer->init());
}

bool PicturebookSelectScene::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_STAGE_SELECT);
    addMenuFrame(this, &backToTitle);
    addEntries();
    return true;
}

void PicturebookSelectScene::addMenuFrame(engine::LayerColor* layer, void (*onBack)()) {
    const engine::Size win = UiSupport::winSize();
    UiSupport::onBackKey(layer, onBack);
    CollectionScreenFrame::addBackButton(layer, onBack);
    if (engine::Label* title =
            CollectionScreenFrame::addTitle(layer, LocalizedString("PBOOK_TITLE", ""), "menuTitle", 0.0f)) {
        // By the font size, the line height of the pixel font the menu was drawn for: a fallback
        // font's taller line box would put the title under the first button.
        title->setPositionY(win.height - 1.5f * title->getFontSize());
    }
}

void PicturebookSelectScene::addEntries() {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    // The columns stand at 0.275 and 0.725 of the width. With half buttons 0.4 wide they span
    // 0.075 to 0.475 and 0.525 to 0.925, so their outer edges line up with those of the 0.85 wide
    // buttons in the middle.
    const float left = 1.1f * win.width / 4.0f;
    const float right = 2.9f * win.width / 4.0f;
    const float middle = win.width / 2.0f;
    const Entry entries[] = {
        {7.75f, left, true, 36.0f, "PBOOK_PREPARE", true, [] { return PrepareScene::createScene(true); }},
        {7.75f, right, true, 30.0f, "ITEM_COLLECTION_MONSTER_TITLE", true,
         [] { return pictureBookGrid(CollectionType::Monster); }},
        {6.75f, left, true, 36.0f, "PBOOK_ARTS", true, [] { return pictureBookGrid(CollectionType::Arts); }},
        {6.75f, right, true, 36.0f, "PBOOK_PROTECTOR", true,
         [] { return pictureBookGrid(CollectionType::Protector); }},
        {5.75f, middle, false, 36.0f, "ITEM_COLLECTION_OOPARTS_TITLE", true,
         [] { return pictureBookGrid(CollectionType::Ooparts); }},
        {4.75f, middle, false, 36.0f, "PBOOK_SERIES", true, [] { return SeriesSelectScene::createScene(); }},
        {3.75f, middle, false, 36.0f, "PBOOK_BOARDS", true,
         [] { return BoardCollectionViewLayer::createScene(); }},
        {2.75f, middle, false, 36.0f, "PBOOK_OP", false, [] { return OpeningScene::createScene(); }},
        {1.75f, middle, false, 36.0f, "PBOOK_MUSIC", false, [] { return MusicListScene::createScene(); }},
    };
    for (const Entry& entry : entries) {
        TZButton* button = TZButton::create();
        button->setName(entry.key);
        button->loadTextureNormal("status_frame.png");
        button->setScale9Enabled(true);
        button->setContentSize(engine::Size((entry.half ? 0.4f : 0.85f) * win.width, 0.1f * win.height));
        // Rows are 1/9 (about 0.111) of the height apart and buttons are 0.1 high, which leaves a
        // gap of about 0.011. A taller button would overlap its neighbours.
        button->setPosition(entry.x, entry.row * win.height / 9.0f);
        button->setTitleFontName(UiSupport::kFont);
        button->setTitleFontSize(entry.titleSize * f);
        button->setTitleText(LocalizedString(entry.key, ""));
        // Copied out of the row because `entries` is gone when this method returns, long before a
        // release; a captured reference to the row would dangle.
        const bool click = entry.click;
        auto open = entry.open;
        UiSupport::onRelease(button, [click, open] {
            if (click) {
                UiSupport::playEffect("click.mp3");
            }
            switchTo(open());
        });
        addChild(button, 1);
    }
}

void PicturebookSelectScene::callbackTalkLayer(int talkId) {
    (void)talkId;
}

/*
 * Shows a scrolling list of the board talks that have a getTalkManage record and replays the one
 * that is tapped. createScene adds the layer to a scene and then calls setup, which builds the
 * frame, the panel and one button per such talk. A tap switches the rows off and puts a TalkLayer
 * on top; its callback to this layer starts a timer that switches them on again. rows_ and
 * touchListener_ are switched together throughout, and leaving goes back to the picture book
 * selection.
 */
#include "game/scenes/collection/BoardCollectionViewLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/PanelLayout.h"
#include "engine/ui/ScrollView.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/TalkController.h"
#include "game/data/TalkManageController.h"
#include "game/scenes/collection/CollectionScreenFrame.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/shop/AdManager.h"
#include "game/talk/TalkLayer.h"

#include <algorithm>
#include <utility>

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr engine::Color4B kListColour{36, 36, 36, 255};
constexpr float kRowTitleSize = 24.0f;
// Share of the window height that each talk, seen or not, adds to the scroll content.
constexpr float kContentShare = 0.12f;

/// The row pitch: the height of the stage picture in points, read without loading it for display.
float rowPitch() {
    const engine::Size pixels = engine::TextureCache::getInstance()->imagePixelSize("stage_select.png");
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    // Converts pixels to points: a picture 300 pixels high at a scale factor of 2 gives a pitch of
    // 150. A factor of zero or less would make the division meaningless, so the pixel height is
    // then used as it is.
    return scale > 0.0f ? pixels.height / scale : pixels.height;
}

} // namespace

engine::Scene* BoardCollectionViewLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, but an empty one.
    if (BoardCollectionViewLayer* layer = create()) {
        scene->addChild(layer);
        layer->setup();
    }
    return scene;
}

BoardCollectionViewLayer* BoardCollectionViewLayer::create() {
    auto* layer = new BoardCollectionViewLayer();
    return engine::finishCreate(layer, layer->init());
}

bool BoardCollectionViewLayer::init() {
    const engine::Size win = UiSupport::winSize();
    // The base layer has to be initialised before the back key is bound to it; on failure nothing
    // else is set up.
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    UiSupport::onBackKey(this, &BoardCollectionViewLayer::goBack);
    return true;
}

void BoardCollectionViewLayer::setup() {
    AdManager::getInstance()->hiddenBannerAdfuri();
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    // Holds all talks, not just the seen ones, because the content height below depends on the
    // full count.
    talkMap_ = TalkController::getAllTalkId();

    CollectionScreenFrame::addBackButton(this, &BoardCollectionViewLayer::goBack);
    CollectionScreenFrame::addTitle(this, LocalizedString("PBOOK_BOARDS", ""), "boardsTitle",
                                    win.height - win.height / 20.0f);

    const engine::Size panelSize(0.95f * win.width, 0.9f * win.height);
    auto* panel = engine::PanelLayout::create(panelSize);
    panel->setName("boardPanel");
    panel->setPosition(win.width / 40.0f, 0.0f);
    addChild(panel, 1);
    list_ = engine::ScrollView::create(panelSize);
    list_->setName("boardList");
    list_->setDirection(engine::ScrollView::Direction::VERTICAL);
    list_->setBackgroundColor(kListColour);

    std::vector<std::pair<int, std::string>> seen;
    {
        // The inner block keeps the scope object alive across all the lookups and ends it before
        // the widgets are built.
        SqlConnectionScope scope;
        for (const auto& [id, title] : talkMap_) {
            if (TalkManageController::getTalkManage(id)) {
                seen.emplace_back(id, title);
            }
        }
    }
    const float pitch = rowPitch();
    // Cut to whole points: a window height of 1136 with a layout factor of 1 gives 136.32, so 136.
    // With ten talks, three of them seen, and a pitch of 150, the content height is the larger of
    // 1360 and 450.
    const float perTalk = static_cast<float>(static_cast<int>(kContentShare * win.height * f));
    // Unseen talks count towards the height; the rows placed always fit, however tall the pitch.
    const float contentHeight =
        std::max(static_cast<float>(talkMap_.size()) * perTalk, static_cast<float>(seen.size()) * pitch);
    for (size_t k = 0; k < seen.size(); ++k) {
        // Copied out of seen, which is gone by the time the button is released; the lambda below
        // captures the value.
        const int id = seen[k].first;
        TZButton* row = TZButton::create();
        row->setName(engine::formatString("talkRow%d", id));
        row->loadTextureNormal("status_frame.png");
        row->setScale9Enabled(true);
        row->setContentSize(engine::Size(0.9f * win.width, 0.08f * win.height));
        // Rows hang from the top, each centred in its own slot, since y grows upwards: with a
        // content height of 1360 and a pitch of 150 the centres are at 1285, 1135 and 985.
        row->setPosition(panelSize.width / 2.0f, contentHeight - pitch * (static_cast<float>(k) + 0.5f));
        row->setTitleFontName(UiSupport::kFont);
        row->setTitleFontSize(kRowTitleSize * f);
        row->setTitleText(seen[k].second);
        // The index counts from 1 and follows the list position, so it is not the talk id.
        row->setIndex(static_cast<int>(k) + 1);
        UiSupport::onRelease(row, [this, id] { onRowTouched(id); });
        list_->getContainer()->addChild(row);
        rows_.push_back(row);
    }
    // Must be the same height that the row positions were computed from, or the rows would be
    // offset from the top of the container.
    list_->setContainerSize(engine::Size(panelSize.width, contentHeight));
    panel->addChild(list_);
}

void BoardCollectionViewLayer::onRowTouched(int talkId) {
    // Switched off before the overlay is created, so that no second row can be tapped while one
    // talk is open.
    setLayerTouchEnable(false);
    TalkLayer* talk = TalkLayer::create(0, talkId, true);
    if (!talk) {
        // No overlay to wait for: the rows must not stay off.
        setLayerTouchEnable(true);
        return;
    }
    // The delegate is what brings callbackTalkLayer back here; without it the rows would stay off
    // after the talk.
    talk->setDelegate(this);
    addChild(talk, kTalkZ);
}

void BoardCollectionViewLayer::callbackTalkLayer(int talkId) {
    (void)talkId;
    // The rows come back only after a delay of kRowsBackSeconds, not at the moment of the
    // callback.
    scheduleOnce([this](float) { setLayerTouchEnable(true); }, kRowsBackSeconds, kRowsBackTimer);
}

// Switches the row buttons and the layer's own touch listener together; the back button is not in
// rows_ and is not changed here.
void BoardCollectionViewLayer::setLayerTouchEnable(bool on) {
    for (TZButton* row : rows_) {
        row->setEnabled(on);
    }
    if (on) {
        touchListener_.enable();
    } else {
        touchListener_.disable();
    }
}

// Reached from both the back key and the on-screen back button.
void BoardCollectionViewLayer::goBack() {
    UiSupport::playEffect("cancel.mp3");
    engine::Director::getInstance()->replaceScene(PicturebookSelectScene::createScene());
}

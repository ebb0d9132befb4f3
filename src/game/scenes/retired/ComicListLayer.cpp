/*
 * Builds a display-only list from database records. createScene() attaches the layer and then
 * calls setup(), which loads the boards, sizes the scroll container from their number and adds one
 * button-shaped row per board. A layer taken from create() alone has its background and back key
 * but no list. Boards, scroll view and rows are kept in members, and rows_[i] belongs to
 * boards_[i]. setup() is meant to run once, since each run appends to rows_ and adds another
 * panel.
 */
#include "game/scenes/retired/ComicListLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/PanelLayout.h"
#include "engine/ui/ScrollView.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/data/ReadBoardsController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/scenes/collection/CollectionScreenFrame.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/shop/AdManager.h"

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr engine::Color4B kListColour{36, 36, 36, 255};
constexpr float kRowTitleSize = 24.0f;
constexpr float kRowShare = 0.12f;
constexpr float kTitleHeightShare = 0.95f;

} // namespace

engine::Scene* ComicListLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // When create() gives null the scene is still returned, only without a layer.
    if (ComicListLayer* layer = create()) {
        scene->addChild(layer);
        layer->setup();
    }
    return scene;
}

ComicListLayer* ComicListLayer::create() {
    auto* layer = new ComicListLayer();
    return engine::finishCreate(layer, layer->init());
}

bool ComicListLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    UiSupport::onBackKey(this, &ComicListLayer::goBack);
    return true;
}

void ComicListLayer::goBack() {
    UiSupport::playEffect("cancel.mp3");
    engine::Director::getInstance()->replaceScene(PicturebookSelectScene::createScene());
}

float ComicListLayer::rowPitch() {
    // Measured on a button that is never shown, as tall as the stage picture.
    TZButton* probe = TZButton::create();
    probe->loadTextures("stage_select.png", "stage_select_selected.png", "");
    probe->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    return probe->getContentSize().height;
}

void ComicListLayer::setup() {
    AdManager::getInstance()->hiddenBannerAdfuri();
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    boards_ = BoardController::getAllBoards();

    CollectionScreenFrame::addBackButton(this, &ComicListLayer::goBack);
    CollectionScreenFrame::addTitle(this, LocalizedString("PBOOK_BOARDS", ""), "title",
                                    kTitleHeightShare * win.height);

    // One fortieth of the width stays free on each side: at 640 wide the panel is 608 wide and
    // starts at x 16.
    const engine::Size panelSize(38.0f * win.width / 40.0f, 0.9f * win.height);
    auto* panel = engine::PanelLayout::create(panelSize);
    panel->setName("listPanel");
    panel->setPosition(win.width / 40.0f, 0.0f);
    addChild(panel);
    scrollView_ = engine::ScrollView::create(panelSize);
    scrollView_->setName("boardList");
    scrollView_->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView_->setBackgroundColor(kListColour);

    const float pitch = rowPitch();
    // The inner cast drops the fraction: at a height of 1136 and a factor of 1, 136.32 becomes
    // 136, so ten boards give a container 1360 high. With no boards the height is 0 and no row is
    // built.
    const float perRow = static_cast<float>(static_cast<int>(kRowShare * win.height * a));
    const float containerHeight = static_cast<float>(boards_.size()) * perRow;
    scrollView_->setContainerSize(engine::Size(panelSize.width, containerHeight));
    // Held for the whole loop because each row makes its own query for the read state.
    SqlConnectionScope scope;
    for (size_t i = 0; i < boards_.size(); ++i) {
        TZButton* row = TZButton::create();
        row->setName(engine::formatString("boardRow%d", boards_[i].id));
        row->loadTextureNormal("status_frame.png");
        row->setScale9Enabled(true);
        row->setContentSize(engine::Size(0.9f * win.width, 0.08f * win.height));
        // y grows upwards, so the first board sits half a pitch below the container's top: with a
        // container of 1200 and a pitch of 100, rows 0 and 1 are placed at 1150 and 1050.
        row->setPosition(panelSize.width / 2.0f, containerHeight - pitch * (static_cast<float>(i) + 0.5f));
        row->setTouchEnabled(false);
        row->setTitleFontName(UiSupport::kFont);
        row->setTitleFontSize(kRowTitleSize * a);
        // An unread board still takes up its row, so the index alone decides the position.
        row->setTitleText(ReadBoardsController::selectReadCollection(boards_[i].id) ? boards_[i].message
                                                                                    : "");
        scrollView_->getContainer()->addChild(row);
        rows_.push_back(row);
    }
    panel->addChild(scrollView_);
}

/*
 * Draws a grid of jump targets from the save and hands a tapped one to a confirmation popup.
 * init() reads the world number first, because both the grid and the world button depend on it.
 * The target buttons carry the next stage to play, as it stood when they were built, into
 * choose(), which opens the popup with this layer as its delegate. When the popup reports back,
 * the tagged buttons are removed and setup() reads the save again, while the title, back and world
 * buttons stay in place.
 */
#include "game/scenes/retired/StageUnlockLayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "game/app/UiSupport.h"
#include "game/data/StageClearController.h"
#include "game/data/UserDataController.h"
#include "game/scenes/flow/WorldChangePopupLayer.h"
#include "game/scenes/retired/DebugPopupSupport.h"
#include "game/scenes/retired/StageUnlockPopupLayer.h"

#include <array>
#include <string>

namespace {

constexpr uint8_t kVeilOpacity = 250;
constexpr float kTitleSize = 38.0f;
constexpr float kWorldTitleSize = 42.0f;
constexpr float kRowLabelSize = 24.0f;
// Passed to makeStageButton() as it is, whereas the label sizes above are multiplied by the layout
// factor here.
constexpr float kButtonTitleSize = 28.0f;
constexpr int kDungeons = 6;
constexpr int kStages = 5;
// One past the last grid row, so in a dungeon-then-stage comparison it ranks after every stage
// button.
constexpr int kGameClearDungeon = 7;
/// The world change offers every world, whatever the player's progress.
constexpr int kWorldsOffered = 3;
constexpr engine::Color3B kStageTitleColour{30, 30, 30};
constexpr engine::Color3B kGameClearTitleColour{230, 30, 30};
constexpr engine::Color3B kLaterStageTint{64, 64, 64};
constexpr std::array<const char*, kDungeons> kRowLabels = {
    "ステージ1「RPGダンジョン」",      "ステージ2「水上のダンジョン」",   "ステージ3「塔のダンジョン」",
    "ステージ4「スペースダンジョン」", "ステージ5「まじかるダンジョン」", "ステージ6「お城ダンジョン」"};

// Building and lookup share this name, for example "stage3-2", so getStageButton() depends on both
// using the same format.
std::string stageButtonName(int dungeon, int stage) {
    return "stage" + std::to_string(dungeon) + "-" + std::to_string(stage);
}

} // namespace

StageUnlockLayer* StageUnlockLayer::create() {
    auto* grid = new StageUnlockLayer();
    return engine::finishCreate(grid, grid->init());
}

bool StageUnlockLayer::init() {
    if (!engine::LayerColor::init()) {
        return false;
    }
    setOpacity(kVeilOpacity);
    touchListener.enable();
    world = UserDataController::getWorld();
    addBackButton();

    const engine::Size win = UiSupport::winSize();
    const float titleY = win.height * 13.0f / 14.0f;
    float titleHeight = 0.0f;
    if (auto* title = engine::Label::createWithTTF("ステージ解禁選択", UiSupport::kFont,
                                                   kTitleSize * UiSupport::layoutFactor())) {
        title->setPosition(win.width / 2.0f, titleY);
        titleHeight = title->getContentSize().height;
        addChild(title);
    }
    setup();
    // Comes after the title because the button is sized from the title's measured height; without
    // a title label that height is 0 and so is the button's side.
    addWorldButton(titleY, titleHeight);
    return true;
}

void StageUnlockLayer::addBackButton() {
    auto* back = engine::Button::create("btn_back.png");
    back->setName("backButton");
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, UiSupport::winSize().height);
    // Removal comes last in the handler, since it can release the layer that the captured pointer
    // refers to.
    UiSupport::onRelease(back, [this] {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        UiSupport::playEffect("cancel.mp3");
        removeFromParent();
    });
    addChild(back);
}

void StageUnlockLayer::addWorldButton(float titleY, float titleHeight) {
    const float side = 1.5f * titleHeight;
    auto* button = engine::Button::create("common_button.png");
    button->setName("worldButton");
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(side, side));
    // An anchor beyond 1 shifts the button left of its position: with a side of 60, its right edge
    // ends 15 points inside the window's right edge.
    button->setAnchorPoint({1.25f, 0.5f});
    button->setPosition(UiSupport::winSize().width, titleY);
    button->setTitleFontName(UiSupport::kFont);
    button->setTitleFontSize(kWorldTitleSize * UiSupport::layoutFactor());
    button->setTitleText("W" + std::to_string(world));
    UiSupport::onRelease(button, [this] {
        UiSupport::playEffect("click.mp3");
        if (WorldChangePopupLayer* popup = WorldChangePopupLayer::createLayer(kWorldsOffered)) {
            addChild(popup);
        }
    });
    addChild(button);
}

void StageUnlockLayer::setup() {
    const engine::Size win = UiSupport::winSize();
    const float p = UiSupport::layoutFactor();
    const StageClearData next = StageClearController::getCurrentStageData(world);
    // Six rows use 6 of the 7.5 cell heights, leaving room for the title above and the game-clear
    // button below. In a window 750 high a cell is 100, so the first row's label top is at 650 and
    // the last one's at 150.
    const engine::Size cell(win.width / 5.0f, win.height / 7.5f);

    for (int i = 0; i < kDungeons; ++i) {
        const int dungeon = i + 1;
        // The labels are added again on every redraw; they carry no tag and stay underneath.
        const float labelY = cell.height * static_cast<float>(kDungeons - i) + cell.height / 2.0f;
        float labelHeight = 0.0f;
        if (auto* label = engine::Label::createWithTTF(kRowLabels[static_cast<size_t>(i)], UiSupport::kFont,
                                                       kRowLabelSize * p)) {
            label->setAnchorPoint({0.0f, 1.0f});
            label->setPosition(0.0f, labelY);
            labelHeight = label->getContentSize().height;
            addChild(label);
        }
        for (int j = 0; j < kStages; ++j) {
            const int stage = j + 1;
            // The label's height is taken out of the cell: a cell of 100 with a label of 20 gives
            // a button 80 high. The handler copies `next`, so a button keeps the position it was
            // built with until the grid is rebuilt.
            engine::Button* button = DebugPopupSupport::makeStageButton(
                engine::Size(cell.width, cell.height - labelHeight), std::to_string(stage), kButtonTitleSize,
                kStageTitleColour,
                [this, dungeon, stage, next] { choose(dungeon, stage, next.dungeonId, next.stageId); });
            button->setName(stageButtonName(dungeon, stage));
            button->setAnchorPoint({0.0f, 1.0f});
            button->setPosition(static_cast<float>(j) * cell.width, labelY - labelHeight / 2.0f);
            button->setTag(kGridTag);
            // With 3-2 as the next stage, 3-3 and 4-1 are tinted, while 3-2 itself and 2-5 are
            // not.
            const bool later =
                dungeon > next.dungeonId || (dungeon == next.dungeonId && stage > next.stageId);
            if (later) {
                button->setColor(kLaterStageTint);
            }
            addChild(button);
        }
    }

    // Sends stage 1 of the game-clear dungeon through the same choose() path. It shares the grid
    // tag, so a redraw replaces it too and its handler gets the new position.
    engine::Button* clear = DebugPopupSupport::makeStageButton(
        engine::Size(2.0f * cell.width, 0.8f * cell.height), "ゲームクリア", kButtonTitleSize,
        kGameClearTitleColour, [this, next] { choose(kGameClearDungeon, 1, next.dungeonId, next.stageId); });
    clear->setName("gameClearButton");
    clear->setPosition(win.width / 2.0f, 0.125f * clear->getContentSize().height);
    clear->setTag(kGridTag);
    addChild(clear);
}

// Remembers the choice even if no popup can be made. The popup becomes a child of its delegate, so
// this layer is there to receive the report while the popup is shown.
void StageUnlockLayer::choose(int dungeon, int stage, int currentDungeon, int currentStage) {
    UiSupport::playEffect("click.mp3");
    chosenDungeon = dungeon;
    chosenStage = stage;
    StageUnlockPopupLayer* popup = StageUnlockPopupLayer::create(UserDataController::getWorld(), dungeon,
                                                                 stage, currentDungeon, currentStage);
    if (popup) {
        popup->setName("stageUnlockPopup");
        popup->setDelegate(this);
        addChild(popup);
    }
}

void StageUnlockLayer::stageUnlockFeedback() {
    // The lookup yields one child at a time, so it repeats until none of the 31 tagged buttons is
    // left. This must finish before setup(), which adds new buttons under the same tag and names.
    while (engine::Node* tagged = getChildByTag(kGridTag)) {
        tagged->removeFromParentAndCleanup(true);
    }
    setup();
}

engine::Button* StageUnlockLayer::getStageButton(int dungeon, int stage) const {
    return dynamic_cast<engine::Button*>(getChildByName(stageButtonName(dungeon, stage)));
}

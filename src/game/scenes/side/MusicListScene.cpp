/*
 * Lists the music tracks as buttons and opens a player for the one tapped. Building the list reads
 * the player's progress, runs each entry of a fixed cell table through isListed() and gives those
 * that pass a button at the cell's own place, so a locked track leaves a gap and moves no other
 * button. Only the track number goes from a button to the player, which looks up the file and
 * length itself. The back key and the back button share leave().
 */
#include "game/scenes/side/MusicListScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/data/StageClearController.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/side/MusicPlayLayer.h"

#include <cstring>

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr float kTitleSize = 38.0f;
constexpr float kButtonTitleSize = 28.0f;
/// The three long names take a smaller title so they fit the button.
constexpr float kSmallButtonTitleSize = 22.0f;
constexpr float kButtonWidthShare = 0.45f;
constexpr float kButtonHeightShare = 0.1f;
constexpr int kPlayerZ = 900;
/// The analytics screen number the music room reports.
constexpr auto kMusicRoomScreen = static_cast<AnalyticsScreenType>(1);

// Each row holds a key, the player's track number, the grid row and the column. The track numbers
// do not follow the reading order: row 2 shows 4 before 3, and the last row shows 14 before 11.
// They must match the order of the player's own track table, and isListed() also derives the
// unlock rule from them, so changing a number changes both the music and the condition.
constexpr MusicListScene::TrackCell kCells[] = {
    {"MUSIC_OP", 1, 1, false},      {"MUSIC_TITLE", 2, 1, true},   {"MUSIC_GACHA", 4, 2, false},
    {"MUSIC_SELECTED", 3, 2, true}, {"MUSIC_STAGE1", 5, 3, false}, {"MUSIC_STAGE2", 6, 3, true},
    {"MUSIC_STAGE3", 7, 4, false},  {"MUSIC_STAGE4", 8, 4, true},  {"MUSIC_STAGE5", 9, 5, false},
    {"MUSIC_STAGE6", 10, 5, true},  {"MUSIC_ED", 12, 6, false},    {"MUSIC_OP2", 13, 6, true},
    {"MUSIC_GACHA2", 14, 7, false}, {"MUSIC_STAGE7", 11, 7, true},
};

/// Row heights in ninths of the window, top row first.
constexpr float kRowNinths[] = {7.75f, 6.75f, 5.75f, 4.75f, 3.75f, 2.75f, 1.75f};

// Compares the text of the keys, since equal string literals need not share an address.
bool hasSmallTitle(const char* key) {
    return std::strcmp(key, "MUSIC_OP2") == 0 || std::strcmp(key, "MUSIC_GACHA2") == 0 ||
           std::strcmp(key, "MUSIC_STAGE7") == 0;
}

} // namespace

engine::Scene* MusicListScene::createScene() {
    return UiSupport::sceneWithLayer<MusicListScene>();
}

MusicListScene* MusicListScene::create() {
    auto* layer = new MusicListScene();
    return engine::finishCreate(layer, layer->init());
}

bool MusicListScene::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    // The player takes touches, not keys: the back key leaves even while one is open.
    UiSupport::onBackKey(this, [this] { leave(); });

    GoogleAnalytics::sendScreen(kMusicRoomScreen);
    // Whatever played before is silenced: music is heard only from the player.
    engine::AudioEngine::getInstance()->stopBackgroundMusic(true);

    addBackButton();
    addTitle();
    addTrackButtons();
    return true;
}

void MusicListScene::callbackTalkLayer(int /*talkId*/) {}

void MusicListScene::addBackButton() {
    TZButton* back = TZButton::create();
    back->setName("backButton");
    back->loadTextures("btn_back.png", "", "");
    back->setAnchorPoint({0.0f, 1.0f});
    back->setPosition(0.0f, UiSupport::winSize().height);
    UiSupport::onRelease(back, [this] { leave(); });
    addChild(back);
}

void MusicListScene::addTitle() {
    const engine::Size win = UiSupport::winSize();
    engine::Label* title = engine::Label::createWithTTF(
        LocalizedString("MUSICPLAYER_TITLE", ""), UiSupport::kFont, kTitleSize * UiSupport::layoutFactor());
    // Without a title label the room still opens and stays usable.
    if (!title) {
        return;
    }
    title->setName("title");
    // The font size stands for the title's own height: the stand-in font's line is taller than the
    // pixel font's, and measured by its label the title would sink under the first row of buttons.
    title->setPosition(win.width / 2.0f, win.height - 1.5f * title->getFontSize());
    addChild(title);
}

// Combines two conditions, finished worlds for the lower rows and the furthest dungeon for the
// stage tracks. It reads nothing but its arguments, so the rule can be checked without any saved
// progress.
bool MusicListScene::isListed(const TrackCell& cell, int maxDungeon, int clearedWorlds) {
    const bool worldFinished = clearedWorlds > 0;
    // The row must be tested before the stage arithmetic: tracks 11 to 14 would otherwise come out
    // as stages 7 to 10 and be measured against the dungeon number.
    if (cell.row >= 6) {
        return worldFinished;
    }
    // Stage tracks 1..6 open with the dungeons reached; the first two rows are always there.
    const int stageNumber = cell.track - 4;
    if (stageNumber < 1) {
        return true;
    }
    return stageNumber == 1 || maxDungeon >= stageNumber || worldFinished;
}

void MusicListScene::addTrackButtons() {
    int maxDungeon = StageClearController::getMaxStageData().dungeonId;
    int clearedWorlds = StageClearController::getClearWorldCount();
    // Values below the valid range are raised to the lowest one, so a bad reading still gives a
    // usable list. Dungeon 1 with no finished world lists five buttons: the four of the first two
    // rows and stage 1.
    if (maxDungeon < 1 || clearedWorlds < 0) {
        ENGINE_LOG_WARN("music", "progress read as dungeon %d, %d worlds: the first tracks are listed",
                        maxDungeon, clearedWorlds);
        maxDungeon = maxDungeon < 1 ? 1 : maxDungeon;
        clearedWorlds = clearedWorlds < 0 ? 0 : clearedWorlds;
    }
    for (const TrackCell& cell : kCells) {
        if (isListed(cell, maxDungeon, clearedWorlds)) {
            addTrackButton(cell);
        }
    }
}

void MusicListScene::addTrackButton(const TrackCell& cell) {
    const engine::Size win = UiSupport::winSize();
    const float a = UiSupport::layoutFactor();
    TZButton* button = TZButton::create();
    button->setName(cell.key);
    button->loadTextures("status_frame.png", "", "");
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(kButtonWidthShare * win.width, kButtonHeightShare * win.height));
    button->setAnchorPoint({0.5f, 0.5f});
    button->setTouchEnabled(true);
    button->setTitleFontName(UiSupport::kFont);
    button->setTitleFontSize((hasSmallTitle(cell.key) ? kSmallButtonTitleSize : kButtonTitleSize) * a);
    button->setTitleText(LocalizedString(cell.key, ""));
    // The columns are centred on the quarter and three-quarter lines. At 0.45 of the width, the
    // left button spans 0.025 to 0.475 and the right one 0.525 to 0.975, so they never meet.
    const float x = cell.right ? 3.0f * win.width / 4.0f : win.width / 4.0f;
    // Rows count from 1 and the height table from 0; a cell with a row outside 1 to 7 would read
    // past the table.
    button->setPosition(x, win.height / 9.0f * kRowNinths[cell.row - 1]);
    // The number is captured by value, so the callback does not depend on the reference parameter
    // once this call has returned.
    const int track = cell.track;
    UiSupport::onRelease(button, [this, track] { openPlayer(track); });
    addChild(button);
}

void MusicListScene::openPlayer(int track) {
    UiSupport::playEffect("click.mp3");
    MusicPlayLayer* player = MusicPlayLayer::create();
    if (!player) {
        return;
    }
    // The player gets its panel and its track before it joins the scene, and its high z order puts
    // it above the buttons.
    player->show(track);
    addChild(player, kPlayerZ);
}

void MusicListScene::leave() {
    UiSupport::playEffect("cancel.mp3");
    engine::Director::getInstance()->replaceScene(PicturebookSelectScene::createScene());
}

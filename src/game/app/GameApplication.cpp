/*
 * Runs the game's launch in a fixed order, answers the background and foreground events, and keeps
 * one picture of a running scene for a later screen. The launch goes from layout and language to
 * search paths, the asset check, sound, the common sheet, the databases, the first scene and then
 * the services and tables. Lacking assets or unusable databases end it with false before any scene
 * runs. The layout factor, volume, language flag and current stage it sets stay in members that
 * other screens read. A start scene asked for by name is applied last, replacing the one already
 * running.
 */
#include "game/app/GameApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/AppConstant.h"
#include "game/app/AppDumpSection.h"
#include "game/app/AssetFolders.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/StartScenes.h"
#include "game/data/SqlHelper.h"
#include "game/data/TalkManageController.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/shop/AdManager.h"
#include "game/scenes/shop/InAppPurchaseManager.h"
#include "game/scenes/side/OpeningScene.h"

#include <filesystem>

namespace {

constexpr const char* kTag = "app";
constexpr const char* kStringTableFile = "Localizable.strings";

// Where the boss screenshot's band lies and how it is shown.
constexpr float kScreenshotBandBottom = 1.0f / 3.0f;
// Together with the bottom value this cuts the stored picture from one third to five sixths of its
// height. In a picture 1200 high the band starts at 400, is 600 high and ends at 1000.
constexpr float kScreenshotBandHeight = 1.0f / 2.0f;
// Dividing the window height by 2.1 instead of 2 puts the sprite's centre at about 0.476 of the
// height, a little off the middle.
constexpr float kScreenshotYDivisor = 2.1f;
constexpr uint8_t kScreenshotOpacity = 100;
constexpr float kScreenshotScale = 0.95f;

} // namespace

GameApplication::GameApplication() = default;

// The kept sprite is released before the launch check because a capture holds its reference
// independently of launched_. The rest mirrors loadCommonSheet and setUpSound.
GameApplication::~GameApplication() {
    removeScreenshot();
    if (!launched_) {
        return; // nothing of the launch to undo
    }
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kCommonSheet);
    engine::TextureCache::getInstance()->removeTextureForKey(kCommonSheetTexture);
    for (const std::string& effect : preloadedEffects()) {
        engine::AudioEngine::getInstance()->unloadEffect(effect);
    }
}

GameApplication* GameApplication::getInstance() {
    // The cast gives null both when no application exists and when the existing one is of another
    // class, so callers that may run early have to test the result.
    return dynamic_cast<GameApplication*>(engine::Application::getInstance());
}

// The axis with the larger design-to-frame ratio is the tighter one and sets the zoom for both.
// For a 1280 x 1920 frame, a is 0.5 and b about 0.592, so the height decides: posAdjust is 1920 /
// 1136, about 1.69, and the design becomes about 1082 wide, which fits. Taking the width's factor
// of 2 instead would need a height of 2272.
GameApplication::Layout GameApplication::layoutFor(engine::Size frame) {
    Layout layout;
    if (frame.width <= 0.0f || frame.height <= 0.0f) {
        return layout; // no frame to fit: keep the design's own size
    }
    float a = kDesignWidth / frame.width;
    float b = kDesignHeight / frame.height;
    if (a > b) {
        layout.contentScale = a;
        layout.posAdjust = frame.width / kDesignWidth;
    } else {
        layout.contentScale = b;
        layout.posAdjust = frame.height / kDesignHeight;
    }
    return layout;
}

const std::vector<std::string>& GameApplication::assetFolders() {
    // Built on the first call and shared afterwards, so the returned reference stays valid; a
    // caller that needs a longer list has to copy it, as checkAssetPack does.
    static const std::vector<std::string> folders(kAssetFolders.begin(), kAssetFolders.end());
    return folders;
}

const char* GameApplication::languageFolder(bool japanese) {
    return japanese ? "Text/ja.lproj" : "Text/en.lproj";
}

// The same list drives the preloading in setUpSound and the unloading in the destructor, so an
// effect added or removed here stays balanced in both.
const std::vector<std::string>& GameApplication::preloadedEffects() {
    static const std::vector<std::string> effects = {
        "click.mp3",    "cancel.mp3",       "use_skill.mp3", "hit_player.mp3",  "hit_blade.mp3",
        "hit_wall.mp3", "monster_dead.mp3", "level_up.mp3",  "trap_poison.mp3", "attack_miss.mp3"};
    return effects;
}

bool GameApplication::launch() {
    // Screen scaling and language.
    setUpLayout();
    // Has to be settled before setUpSearchPaths and checkAssetPack, which both choose the language
    // folder by this flag.
    isJapanese = getCurrentLanguage() == engine::LanguageType::Japanese;
    setUpSearchPaths();
    if (!checkAssetPack()) {
        return false;
    }

    // Sound and the sheet every stage uses.
    setUpSound();
    loadCommonSheet();

    // Databases, then the first screen, which reads the talk marks. A game that could keep nothing the
    // player does, or would start over a save it cannot read, does not start (the reason is logged).
    if (!SqlHelper::getInstance()->isReady()) {
        return false;
    }
    removeScreenshot();
    runFirstScene();

    // Services and tables.
    InAppPurchaseManager::getInstance();
    GoogleAnalytics::setup();
    // The lists and the drop table are empty until this call, which comes after the first scene
    // was created; code run while that scene is being built cannot draw from them.
    buildLotteryTables();
    AdManager::getInstance()->createMovie();

    // Set before the start scene is tried, so the destructor still unloads the sheet and the
    // effects when an unknown scene name makes the launch return false.
    launched_ = true;
    AppDumpSection::registerSection();
    return applyStartScene();
}

void GameApplication::setUpLayout() {
    engine::Director* director = engine::Director::getInstance();
    Layout layout = layoutFor(director->getWinSize());
    posAdjust = layout.posAdjust;
    director->setContentScaleFactor(layout.contentScale);
}

void GameApplication::setUpSearchPaths() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& folder : assetFolders()) {
        files->addSearchPath(folder);
    }
    files->addSearchPath(languageFolder(isJapanese));
}

// Separates what stops the launch from what is only reported. A root that is no directory, or any
// of the three essential files not being found, returns false; an absent asset folder gives a
// warning and the launch goes on. Names are collected first, so each case logs a single line. The
// search paths must already be set, since the essential files are looked up by bare name.
bool GameApplication::checkAssetPack() const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string& root = files->assetRoot();
    std::error_code error;
    // The overload with an error code reports a failed query as false instead of throwing, so an
    // unreadable path is treated like an absent one.
    if (!std::filesystem::is_directory(root, error)) {
        ENGINE_LOG_ERROR(kTag, "asset folder \"%s\" does not exist; the game cannot start", root.c_str());
        return false;
    }
    std::string lacking;
    for (const char* essential : {SqlHelper::kMasterFileName, SqlHelper::kUserFileName, kStringTableFile}) {
        if (files->fullPathForFilename(essential).empty()) {
            lacking += lacking.empty() ? essential : std::string(", ") + essential;
        }
    }
    if (!lacking.empty()) {
        ENGINE_LOG_ERROR(kTag, "asset folder \"%s\" has no %s; the game cannot start", root.c_str(),
                         lacking.c_str());
        return false;
    }

    std::vector<std::string> folders = assetFolders();
    folders.emplace_back(languageFolder(isJapanese));
    std::string missing;
    for (const std::string& folder : folders) {
        if (!std::filesystem::is_directory(std::filesystem::path(root) / folder, error)) {
            missing += missing.empty() ? folder : ", " + folder;
        }
    }
    if (!missing.empty()) {
        ENGINE_LOG_WARN(kTag, "asset folders missing under \"%s\": %s", root.c_str(), missing.c_str());
    }
    return true;
}

void GameApplication::setUpSound() {
    // A player who has never stored a volume gets 1.0. The one value drives both music and
    // effects; there is no separate setting for either.
    isMusic = engine::KeyValueStore::getInstance()->getFloatForKey(kIsMusicKey, 1.0f);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(isMusic);
    audio->setEffectsVolume(isMusic);
    for (const std::string& effect : preloadedEffects()) {
        audio->preloadEffect(effect);
    }
}

void GameApplication::loadCommonSheet() {
    if (engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kCommonSheet, kCommonSheetTexture) ==
        0) {
        ENGINE_LOG_WARN(kTag, "the common sheet %s gave no frames", kCommonSheet);
    }
}

// Starts the director with its first scene, so it has to come before applyStartScene, which
// replaces a running scene. The recorded talks decide: a count of 0 gives the opening, 1 or more
// the title.
void GameApplication::runFirstScene() {
    engine::Scene* scene = nullptr;
    if (TalkManageController::getCount() == 0) {
        scene = OpeningScene::createScene(); // no talk ever recorded: the prologue
    } else {
        scene = TitleScene::createScene(false);
    }
    engine::Director::getInstance()->runWithScene(scene);
}

// Keeps just the three ids and selects the "stage" screen; applyStartScene turns them into a named
// stage later.
void GameApplication::setStartStage(int world, int dungeon, int stage) {
    hasStartStage_ = true;
    startStage_.worldId = world;
    startStage_.dungeonId = dungeon;
    startStage_.stageId = stage;
    startSceneName_ = "stage";
}

// With no name given, the scene from runFirstScene stays and the result is true. Otherwise the
// stage info is stored before the scene is created, so a stage screen can already read it while
// being built.
bool GameApplication::applyStartScene() {
    if (startSceneName_.empty()) {
        return true;
    }
    if (hasStartStage_) {
        // Named only now: the string table is loaded.
        setCurrentChallengeStageInfo(
            StartScenes::namedStage(startStage_.worldId, startStage_.dungeonId, startStage_.stageId));
    }
    engine::Scene* scene = StartScenes::createStartScene(startSceneName_);
    if (!scene) {
        ENGINE_LOG_ERROR(kTag, "unknown start scene \"%s\"; known: %s", startSceneName_.c_str(),
                         StartScenes::knownStartSceneList().c_str());
        return false;
    }
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}

void GameApplication::enterBackground() {
    engine::Director* director = engine::Director::getInstance();
    // Sent before the frame loop stops and the sound is paused, so a playing stage is told while
    // the game is still running.
    director->getEventDispatcher()->dispatchCustomEvent(kForegroundStageEvent);
    director->stopAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    // Some settings (the login bonus among them) are set without a flush; an app killed in the
    // background would lose them.
    engine::KeyValueStore::getInstance()->flush();
}

void GameApplication::enterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
}

void GameApplication::saveScreenshot() {
    // The task may run after this object is gone, so it carries a weak handle beside the raw
    // pointer. lifeToken_ dies with the object, lock() then gives null and the pointer is not
    // touched.
    std::weak_ptr<int> alive = lifeToken_;
    engine::Director::getInstance()->postTask([this, alive] {
        if (alive.lock()) {
            captureScreenshot();
        }
    });
}

void GameApplication::captureScreenshot() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    const engine::Size win = director->getWinSize();
    engine::RenderTexture* target = engine::RenderTexture::create(win.width, win.height);
    if (!target || !running) {
        ENGINE_LOG_WARN(kTag, "no screenshot: %s", running ? "no off-screen picture" : "no running scene");
        return;
    }
    target->begin(engine::Color4B(0, 0, 0, 0));
    target->visitNode(running);
    target->end();

    engine::Sprite* sprite = engine::Sprite::createWithTexture(target->getTexture());
    if (!sprite) {
        ENGINE_LOG_WARN(kTag, "no screenshot: the off-screen picture gave no sprite");
        return;
    }
    // The off-screen picture is stored bottom row first: this band is the screen from one sixth to
    // two thirds of its height, measured from the top; turning and mirroring set it upright.
    const engine::Size size = sprite->getContentSize();
    // The rectangle is in the stored picture's own coordinates, so it has to be worked out from
    // the sprite's full size, read before this call narrows it.
    sprite->setTextureRect(engine::Rect(0.0f, size.height * kScreenshotBandBottom, size.width,
                                        size.height * kScreenshotBandHeight));
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(win.width / 2.0f, win.height / kScreenshotYDivisor);
    sprite->setOpacity(kScreenshotOpacity);
    // A half turn reverses both axes and the horizontal flip reverses x back, which leaves a
    // purely vertical mirroring. Dropping either of the two would show the band with left and
    // right swapped or upside down.
    sprite->setRotation(180.0f);
    sprite->setFlippedX(true);
    sprite->setScale(kScreenshotScale);

    // The older picture is let go only once the new sprite is complete, so each early return above
    // leaves it in place.
    removeScreenshot();
    // This reference keeps the sprite alive outside any scene; removeScreenshot gives it back.
    sprite->retain();
    screenshot = sprite;
}

// Clearing the pointer after the release makes repeated calls harmless; the launch, a new capture
// and the destructor all call this without checking first.
void GameApplication::removeScreenshot() {
    if (screenshot) {
        screenshot->release();
        screenshot = nullptr;
    }
}

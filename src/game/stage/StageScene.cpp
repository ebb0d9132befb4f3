/*
 * Builds the stage of the current challenge and takes it up to the start of play. createScene puts
 * together the stage, the HUD and the title card, and leaves the building to a short delay; setup
 * then loads sheets and map, places the actors and gives the HUD its first values. A talk may open
 * at that point; with none, gameStart runs the title's countdown, which ends in
 * startPlayAfterTitle. The order inside setup matters, because stage_, rates_, the map and the
 * opened box ids are filled early and read by the later steps.
 */
#include "game/stage/StageScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/Follow.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/app/AppConstant.h"
#include "game/app/GameApplication.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/TZMathUtils.h"
#include "game/app/TZStringUtils.h"
#include "game/data/CompleteBoxController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/TrapController.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/stage/StageBackgroundLayer.h"
#include "game/stage/StageMapDepth.h"
#include "game/stage/StageMapReader.h"
#include "game/stage/StageTitleLayer.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/BoardObject.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/Bullet.h"
#include "game/stage/actors/CloudObject.h"
#include "game/stage/actors/DoorKeyObject.h"
#include "game/stage/actors/DoorObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/MovingWalkwayObject.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/stage/actors/TrapObject.h"
#include "game/stage/actors/TutorialObject.h"
#include "game/stage/actors/WarpObject.h"
#include "game/talk/TalkEventObject.h"
#include "game/talk/TalkLayer.h"

#include <algorithm>

namespace {

constexpr const char* kTag = "stage";

// Depths on the scene, the HUD and the stage layer.
constexpr int kStageLayerZ = 0;
constexpr int kHudZ = 160;
// This orders the title among the HUD's own children. The talk is a child of the scene, so its 200
// is weighed against the HUD's 160 and it covers the title too.
constexpr int kTitleZ = 170;
constexpr int kTalkZ = 200;
constexpr int kSkyZ = -2;
constexpr int kCloudZ = -1;

/// Seconds between the screen's creation and the building.
constexpr float kSetupDelay = 0.1f;
/// Music volume under a pre-start talk.
constexpr float kTalkMusicVolume = 0.1f;

// Boxes.
constexpr int kRelicKind = 4;
constexpr int kRandomKind = 5;
constexpr int kSkillKind = 0;
constexpr int kRareDungeon = 7;
constexpr int kRainbowRollRange = 1000;
// The rainbow talks: world 2 has its own.
constexpr int kRainbowTalkWorld2 = 402;
constexpr int kRainbowTalk = 401;
constexpr int kCastleDungeon = 6;

/// Where the clouds of dungeon 6 float, as fractions of the map's content size.
struct CloudSpot {
    float fx;
    float fy;
};
// Fractions let one table serve maps of different sizes; createSky multiplies them by the map's
// size.
constexpr CloudSpot kClouds[] = {
    {0.2f, 0.94f},  {0.4f, 0.92f},   {0.6f, 0.9f},    {0.8f, 0.93f},   {0.93f, 0.98f}, {0.16f, 0.9f},
    {0.34f, 0.87f}, {0.55f, 0.8f},   {0.77f, 0.79f},  {0.88f, 0.94f},  {0.25f, 0.75f}, {0.4f, 0.7f},
    {0.6f, 0.65f},  {0.78f, 0.73f},  {0.85f, 0.68f},  {0.175f, 0.45f}, {0.48f, 0.55f}, {0.625f, 0.38f},
    {0.775f, 0.5f}, {0.925f, 0.43f}, {0.125f, 0.25f}, {0.37f, 0.2f},   {0.63f, 0.29f}, {0.78f, 0.15f},
    {0.89f, 0.24f}, {0.22f, 0.116f}, {0.39f, 0.15f},  {0.58f, 0.12f},  {0.75f, 0.09f}, {0.88f, 0.156f},
};

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// Adds an actor to the map at `z` and keeps one reference to it in `list`.
template <class T>
void keep(std::vector<engine::RefPtr<T>>& list, engine::TileMapNode* map, T* actor, int z) {
    // Lets callers pass a failed create straight in: neither the map nor the list gets an entry.
    if (!actor) {
        return;
    }
    map->addChild(actor, z);
    // The list's own reference keeps the actor alive even after it is taken off the map.
    list.emplace_back(actor);
}

} // namespace

// ---- the screen ------------------------------------------------------------------------------

engine::Scene* StageScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    SystemLayer* hud = SystemLayer::create();
    StageTitleLayer* title = StageTitleLayer::create();
    StageScene* stage = StageScene::create();
    // All three are tested before any of them is linked, so a failure returns null and leaves no
    // half-built screen.
    if (!stage || !hud || !title) {
        ENGINE_LOG_ERROR(kTag, "the stage screen could not be made; staying where we are");
        return nullptr;
    }
    stage->addSystemLayer(scene, hud);
    stage->addStageTitleLayer(hud, title);
    scene->addChild(stage, kStageLayerZ);
    // createScene returns with only the HUD and the title in place. The map, the player and the
    // other actors do not exist until this action calls runStageSetup, so nothing may reach for
    // them before then.
    stage->runAction(
        engine::Sequence::create({engine::DelayTime::create(kSetupDelay),
                                  engine::CallFunc::create([stage] { stage->runStageSetup(); })}));
    return scene;
}

StageScene* StageScene::create() {
    auto* layer = new StageScene();
    return engine::finishCreate(layer, layer->init());
}

bool StageScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    resultShown_ = false;
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_STAGE);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return onStageTouchBegan(); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onStageTouchEnded(); };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { onStageTouchCancelled(); };
    // Priority follows the scene graph, so nodes drawn above the stage, as the HUD is, are offered
    // a touch before it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

StageScene::~StageScene() {
    // When retry_ is set, the sheets and the music stay loaded for the next run; otherwise they
    // are released with the screen.
    if (!retry_) {
        auto* frames = engine::SpriteFrameCache::getInstance();
        auto* textures = engine::TextureCache::getInstance();
        for (const std::string& sheet : {stageSheet_, monsterSheet_}) {
            // The names are still empty if the screen goes away before setup has run, and then
            // there is nothing to release.
            if (sheet.empty()) {
                continue;
            }
            frames->removeSpriteFramesFromFile(sheet + ".plist");
            textures->removeTextureForKey(sheet + ".png");
        }
        if (!musicFile_.empty()) {
            engine::AudioEngine::getInstance()->unloadEffect(musicFile_);
        }
    }
}

void StageScene::addSystemLayer(engine::Scene* scene, SystemLayer* hud) {
    systemLayer_ = hud;
    scene->addChild(hud, kHudZ);
}

void StageScene::addStageTitleLayer(SystemLayer* hud, StageTitleLayer* title) {
    titleLayer_ = title;
    // Read from the application and not from stage_, because createScene calls this before setup
    // has filled stage_.
    ChallengeStageInfo stage = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    title->showStageTitle(
        AppConstant::getWorldName(static_cast<AppConstant::WorldType>(UserDataController::getWorld())),
        stage.dungeonName, TZStringUtils::getStageTitleName(stage.dungeonId, stage.stageId, stage.stageName));
    hud->addChild(title, kTitleZ);
}

void StageScene::playEffect(const char* file) {
    engine::AudioEngine::getInstance()->playEffect(file);
}

void StageScene::runStageSetup() {
    setup();
}

bool StageScene::onStageTouchBegan() {
    touching_ = true;
    // Claiming the touch is what brings the ended or cancelled call later; without it touching_
    // would stay true.
    return true;
}

void StageScene::onStageTouchEnded() {
    touching_ = false;
}

void StageScene::onStageTouchCancelled() {
    // A cancelled touch gets no ended call, so the flag has to be cleared here too.
    touching_ = false;
}

// ---- building ----------------------------------------------------------------------------------

void StageScene::setup() {
    // Set before the foreground listener exists, so an event that arrives while the stage is being
    // built does not pause anything.
    playState_ = kStateBeforePlay;
    foregroundListener_ = engine::EventListenerCustom::create(
        GameApplication::kForegroundStageEvent, [this](engine::EventCustom*) { pauseOnForeground(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        foregroundListener_, this);
    userData_ = UserDataController::getUserData();
    battleMonsterIndex_ = -1;
    retry_ = false;
    touching_ = false;
    specialStrike_ = false;
    walkFrameCount_ = 0;
    // Has to come before the music name, the rates, the sheets and the map, which are all chosen
    // from its ids.
    stage_ = GameApplication::getInstance()->getCurrentChallengeStageInfo();
    musicFile_ = engine::formatString("stage_%d.mp3", stage_.dungeonId);
    rates_ = StageWorldRates::forWorld(stage_.worldId);
    loadSheets();
    if (!loadStageMap()) {
        // The steps below must not run after this: stageMap_ has not been set and there is no
        // player.
        leaveUnplayableStage();
        return;
    }
    // Only a map that passed isComplete may get here, since the required layers are used without a
    // null check.
    prepareTileLayers();

    // Every catalogue read of the actors below reuses one connection per file.
    {
        SqlConnectionScope connections;
        float posAdjust = GameApplication::getInstance()->getPosAdjust();
        StageMapObjects objects = StageMapReader::readObjects(*stageMap_, mapFile_, posAdjust, true);
        createPlayer(objects.player);
        createKeys(objects.keys);
        // Has to be read before createBoxes, which looks up each box in it; giveHudStartingValues
        // later uses its size for the first completion rate.
        openedBoxIds_ = CompleteBoxController::getAllBox(stage_.worldId, stage_.dungeonId, stage_.stageId);
        createBoxes(objects.boxes);
        createWarps(objects.warps);
        createMonsters(objects.monsters);
        playerBullets_.clear();
        monsterBullets_.clear();
        createBoards(objects.boards);
        createTutorials(objects.tutorials);
        createTraps(objects.traps);
        createWalkways(objects.walkways);
        createDoors(objects.doors);
    }
    if (stage_.dungeonId == kCastleDungeon) {
        createSky();
    }
    // The action moves this layer, and the map with it, to keep the player in view. The HUD hangs
    // on the scene and so stays in place.
    runAction(engine::Follow::create(player_));
    // Needs the player for its values and the finished box count for the completion rate, so it
    // comes after both.
    giveHudStartingValues();
    titleLayer_->hiddenStageTitleBackground();
    // Comes last because without a talk it goes straight on to gameStart, which expects the player
    // and the HUD to be ready.
    openPreStartTalk();
}

void StageScene::loadSheets() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The base names are kept in members because the destructor builds the same file names to
    // release them. Dungeon 3 gives texture_stage_3.plist and texture_stage_3.png.
    stageSheet_ = engine::formatString("texture_stage_%d", stage_.dungeonId);
    frames->addSpriteFramesWithFile(stageSheet_ + ".plist", stageSheet_ + ".png");
    monsterSheet_ = engine::formatString("monster_stage_%d", stage_.dungeonId);
    frames->addSpriteFramesWithFile(monsterSheet_ + ".plist", monsterSheet_ + ".png");
}

bool StageScene::loadStageMap() {
    std::vector<std::string> candidates =
        StageMapReader::candidateFiles(stage_.worldId, stage_.dungeonId, stage_.stageId);
    engine::TileMapNode* map = StageMapReader::loadMap(candidates, mapFile_);
    // An incomplete map is neither stored nor added to the layer, so stageMap_ only ever gets a
    // map with every required layer.
    if (!map || !StageMapReader::isComplete(*map, mapFile_)) {
        return false;
    }
    stageMap_ = map;
    addChild(stageMap_, 0);
    return true;
}

void StageScene::leaveUnplayableStage() {
    ENGINE_LOG_ERROR(kTag, "stage %d-%d-%d cannot be played; back to the dungeon selection", stage_.worldId,
                     stage_.dungeonId, stage_.stageId);
    engine::Director::getInstance()->replaceScene(DungeonSelectScene::createScene());
}

void StageScene::prepareTileLayers() {
    collisionLayer_ = stageMap_->getLayer("Collision");
    stepsLayer_ = stageMap_->getLayer("Steps");
    exitLayer_ = stageMap_->getLayer("Exit");
    roadLayer_ = stageMap_->getLayer("Road");
    // "Ignore" and "OverTrap" may be absent; their pointers are then null and need a check before
    // use.
    ignoreLayer_ = stageMap_->getLayer("Ignore");
    overTrapLayer_ = stageMap_->getLayer("OverTrap");
    // Hidden layers remain part of the map, so their tiles can still be looked up through the kept
    // pointers.
    collisionLayer_->setVisible(false);
    if (ignoreLayer_) {
        ignoreLayer_->setVisible(false);
    }
    stepsLayer_->setVisible(false);
    // The presence of an "OverTrap" layer is the whole test for a water map; no property is read.
    waterMap_ = overTrapLayer_ != nullptr;
    if (overTrapLayer_) {
        // Lifts the layer from its place in file order to 51, above the player at 45 and the warps
        // at 50.
        overTrapLayer_->setLocalZOrder(StageMapDepth::kOverTrap);
    }
}

void StageScene::createPlayer(const StagePlayerSpot& spot) {
    player_ = PlayerObject::create(AppConstant::DISPLAY_SCENE_STAGE, 0, 0, spot.flipX, spot.position);
    player_->setDelegate(this);
    stageMap_->addChild(player_, StageMapDepth::kPlayer);
}

void StageScene::createKeys(const std::vector<StageAreaSpot>& spots) {
    keys_.clear();
    for (const StageAreaSpot& spot : spots) {
        DoorKeyObject* key = DoorKeyObject::create(spot.size, spot.position);
        key->setPosition(spot.position);
        keep(keys_, stageMap_, key, StageMapDepth::kArea);
    }
}

// Decides which boxes stand on the map and how many count as findable. Fixed boxes count even when
// they are not placed; random ones never count. Take four fixed boxes, one of them a skill box
// opened in an earlier run, and one random box outside dungeon 7: maxBoxCount_ grows by 4, while
// three boxes are placed, or four if the roll succeeds.
void StageScene::createBoxes(const std::vector<StageBoxSpot>& spots) {
    boxes_.clear();
    rainbow_ = false;
    ENGINE_LOG_INFO(kTag, "~~~~~~~~~~~~~~~~~~~~~~~~~~~");
    for (const StageBoxSpot& spot : spots) {
        ENGINE_LOG_INFO(kTag, "box_id[%s] kind[%s]", std::to_string(spot.boxId).c_str(),
                        std::to_string(spot.kind).c_str());
        if (spot.kind == kRelicKind) {
            if (spot.worldId != stage_.worldId) {
                ENGINE_LOG_INFO(kTag, "OOPARTS 別ワールド");
                // Leaves before the count, so a relic of another world does not make this world's
                // stage impossible to complete.
                continue;
            }
            ENGINE_LOG_INFO(kTag, "OOPARTS");
        }
        // A random box has to win a roll, except in dungeon 7, where it is placed without one.
        // There rainbow_ stays false as well, so these boxes do not bring up the rainbow talk.
        if (spot.kind != kRandomKind) {
            ++maxBoxCount_;
        } else if (stage_.dungeonId != kRareDungeon) {
            // The count comes first: a box skipped below still counts.
            if (TZMathUtils::get_random_mt(kRainbowRollRange) > rates_.rainbowThreshold) {
                // A draw above the threshold loses the box: with a threshold of 10, a draw of 10
                // keeps it and 11 drops it.
                continue;
            }
            ENGINE_LOG_INFO(kTag, "にじいろ！！！");
            // Read by openPreStartTalk, which opens the rainbow talk when no other talk is due.
            rainbow_ = true;
        }
        bool openedBefore = contains(openedBoxIds_, spot.boxId);
        // Only skill boxes disappear once opened. The other kinds are placed again, and
        // openedBefore tells the box about it.
        if (openedBefore && spot.kind == kSkillKind) {
            ENGINE_LOG_INFO(kTag, "既にオープン済み且つアイテムの場合、設置はしない");
            continue;
        }
        ENGINE_LOG_INFO(kTag, openedBefore ? "取得済item_id[%s]" : "未取得item_id[%s]",
                        std::to_string(spot.itemId).c_str());
        BoxObject* box =
            BoxObject::create(stage_.worldId, rates_.boxMoneyRate, spot.boxId, spot.kind, spot.itemId,
                              spot.position, spot.moneyFrom, spot.moneyTo, openedBefore);
        keep(boxes_, stageMap_, box, StageMapDepth::kBox);
    }
    ENGINE_LOG_INFO(kTag, "maxBoxCount[%s]", std::to_string(maxBoxCount_).c_str());
    ENGINE_LOG_INFO(kTag, "oldGetterBox[%s]", std::to_string(openedBoxIds_.size()).c_str());
    ENGINE_LOG_INFO(kTag, "~~~~~~~~~~~~~~~~~~~~~~~~~~~");
}

void StageScene::createWarps(const std::vector<StageAreaSpot>& spots) {
    warps_.clear();
    for (const StageAreaSpot& spot : spots) {
        WarpObject* warp = WarpObject::create(spot.type, spot.size, spot.position);
        warp->setPosition(spot.position);
        keep(warps_, stageMap_, warp, StageMapDepth::kWarp);
    }
}

void StageScene::createMonsters(const std::vector<StageMonsterSpot>& spots) {
    monsters_.clear();
    for (const StageMonsterSpot& spot : spots) {
        // Drawn once and kept, because the check below compares the monster with this very id; a
        // second draw could differ.
        const int id = StageMapReader::drawMonsterId(spot.monsterId);
        MonsterObject* monster = MonsterObject::create(rates_.monsterPowerRate, rates_.monsterRewardRate,
                                                       spot.rank, id, spot.position, spot.flipX);
        // A monster without a catalogue row (logged by the monster) would stand dead on the map.
        if (monster && monster->getMonsterId() != id) {
            continue;
        }
        keep(monsters_, stageMap_, monster, StageMapDepth::kMonster);
    }
}

void StageScene::createBoards(const std::vector<StageMarkSpot>& spots) {
    boards_.clear();
    for (const StageMarkSpot& spot : spots) {
        keep(boards_, stageMap_, BoardObject::create(spot.id, spot.position), StageMapDepth::kMark);
    }
}

void StageScene::createTutorials(const std::vector<StageMarkSpot>& spots) {
    tutorials_.clear();
    for (const StageMarkSpot& spot : spots) {
        keep(tutorials_, stageMap_, TutorialObject::create(spot.id, spot.position), StageMapDepth::kMark);
    }
}

void StageScene::createTraps(const std::vector<StageAreaSpot>& spots) {
    traps_.clear();
    // Remembers the types already reported, so ten floors of one unknown type give one warning
    // while all ten are skipped.
    std::set<int> missingTrapTypes;
    for (const StageAreaSpot& spot : spots) {
        // A type without a row shows itself by a returned id that differs from the one asked for.
        if (TrapController::getTrapData(spot.type).id != spot.type) {
            if (missingTrapTypes.insert(spot.type).second) {
                ENGINE_LOG_WARN(kTag, "%s: damage floor type %d has no trap row; skipped", mapFile_.c_str(),
                                spot.type);
            }
            continue;
        }
        TrapObject* trap = TrapObject::create(spot.type, spot.size, spot.position);
        // keep accepts null, but the position can only be set on a trap that was made.
        if (trap) {
            trap->setPosition(spot.position);
        }
        keep(traps_, stageMap_, trap, StageMapDepth::kArea);
    }
}

void StageScene::createWalkways(const std::vector<StageAreaSpot>& spots) {
    walkways_.clear();
    for (const StageAreaSpot& spot : spots) {
        // The map's number is used directly as the enum value, so renumbering MovingWalkwayType
        // would change what existing maps mean. Types 1 and 3 are also the ones StageMapReader
        // leaves unshifted.
        MovingWalkwayObject* walkway = MovingWalkwayObject::create(
            static_cast<MovingWalkwayType>(spot.type), spot.size, spot.position, spot.flipX, spot.flipY);
        walkway->setPosition(spot.position);
        keep(walkways_, stageMap_, walkway, StageMapDepth::kArea);
    }
}

void StageScene::createDoors(const std::vector<StageAreaSpot>& spots) {
    doors_.clear();
    for (const StageAreaSpot& spot : spots) {
        DoorObject* door = DoorObject::create(spot.size, spot.position);
        door->setPosition(spot.position);
        keep(doors_, stageMap_, door, StageMapDepth::kArea);
    }
}

void StageScene::createSky() {
    if (StageBackgroundLayer* sky = StageBackgroundLayer::create()) {
        // The sky goes on the scene and stays still while the clouds, children of this layer, move
        // with the map. This needs the stage to be on its scene already, which createScene has
        // seen to.
        getParent()->addChild(sky, kSkyZ);
    }
    engine::Size size = stageMap_->getContentSize();
    for (const CloudSpot& cloud : kClouds) {
        // On a map of 2000 by 1000 the first cloud, {0.2, 0.94}, floats at (400, 940).
        if (CloudObject* object = CloudObject::create({size.width * cloud.fx, size.height * cloud.fy})) {
            addChild(object, kCloudZ);
        }
    }
}

float StageScene::completionRate(size_t openedCount) const {
    // With nothing to find the stage counts as complete (and the meter never shows a NaN).
    if (maxBoxCount_ <= 0) {
        return 1.0f;
    }
    // Both counts are cast before dividing: 3 of 4 gives 0.75, where integer division would give
    // 0.
    return static_cast<float>(openedCount) / static_cast<float>(maxBoxCount_);
}

void StageScene::giveHudStartingValues() {
    systemLayer_->setDelegate(this);
    systemLayer_->updateHp(player_->getMaxHp(), player_->getHp());
    systemLayer_->updateEx(player_->getNextExp(), player_->getCurrentExp(), player_->getLevel());
    systemLayer_->updateLevel(player_->getLevel());
    // At this point the rate covers only boxes opened in earlier runs, since nothing has been
    // opened in this one.
    systemLayer_->updateCompRate(completionRate(openedBoxIds_.size()), false);
}

void StageScene::openPreStartTalk() {
    // A talk due at this stage's start is looked for first; the rainbow talk is only tried when
    // there is none.
    TalkLayer* talk = TalkEventObject::checkTalkEvent(stage_.worldId, stage_.dungeonId, stage_.stageId,
                                                      StageTalkPendingTaskStart);
    if (!talk && rainbow_) {
        talk = TalkLayer::create(1, stage_.worldId == 2 ? kRainbowTalkWorld2 : kRainbowTalk);
    }
    if (!talk) {
        gameStart();
        return;
    }
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->playBackgroundMusic(musicFile_, true);
    // Lowered only when music is turned on. With the setting at 0, a fixed 0.1 would make muted
    // music audible.
    if (GameApplication::getInstance()->getIsMusic() > 0.0f) {
        audio->setBackgroundMusicVolume(kTalkMusicVolume);
    }
    talkPhase_ = 0;
    talk->setDelegate(this);
    // Added to the scene and not to this layer, so that it lies above the HUD and does not scroll
    // with the map.
    getParent()->addChild(talk, kTalkZ);
}

// ---- start and pause ---------------------------------------------------------------------------

void StageScene::gameStart() {
    // Play that already started once (a continue) counts down on a fresh title card.
    if (!titleLayer_) {
        if (StageTitleLayer* title = StageTitleLayer::create()) {
            addStageTitleLayer(systemLayer_, title);
            // A fresh card needs the same call that setup makes for the first one.
            title->hiddenStageTitleBackground();
        }
    }
    if (!titleLayer_) {
        // If no card can be made there is no countdown to wait for, so play begins at once instead
        // of hanging.
        startPlayAfterTitle();
        return;
    }
    // Held in a member so that the callback outlives this function while the title counts down.
    startCallback_ = engine::CallFunc::create([this] { startPlayAfterTitle(); });
    titleLayer_->startStageProgress(startCallback_.get());
}

void StageScene::startPlayAfterTitle() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Brings back the player's own music volume, which openPreStartTalk may have lowered to 0.1.
    audio->setBackgroundMusicVolume(GameApplication::getInstance()->getIsMusic());
    audio->playBackgroundMusic(musicFile_, true);
    if (titleLayer_) {
        titleLayer_->removeFromParentAndCleanup(true);
        // The null pointer is how gameStart later knows that the card is used up and a new one is
        // needed.
        titleLayer_ = nullptr;
    }
    systemLayer_->showSkillButtons();
    player_->startMoveAction();
    // From here on a foreground event pauses the game.
    playState_ = kStatePlaying;
    systemLayer_->setup(player_->getLeftSkillId(), player_->getRightSkillId(), player_->getCenterSkillId());
    // Scheduling again replaces the update: a continue still plays one frame per pass.
    scheduleUpdate();
}

void StageScene::pauseOnForeground() {
    // Building, a talk before the start and the first countdown all run in kStateBeforePlay, so
    // returning to the foreground does not open a pause during them.
    if (playState_ == kStatePlaying) {
        systemLayer_->pauseGame(true);
    }
}

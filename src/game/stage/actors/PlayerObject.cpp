/*
 * Runs the stage heroine as a state machine: `status` decides which start methods take effect and
 * what the frame steps do. `create` leads to `setup`, which reads the saved user data, builds
 * weapon and pictures, takes the sprite sheet and then derives the combat values. From there
 * callers ask for step sizes, swings and trap damage frame by frame, while timed actions play
 * hops, warps, fades and the closing callbacks. Battle, traps, healing and drowning all change the
 * same `hp`, and `isDead` turns a value of zero into the death sequence.
 */
#include "game/stage/actors/PlayerObject.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/Blink.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/FadeIn.h"
#include "engine/core/actions/FadeOut.h"
#include "engine/core/actions/Follow.h"
#include "engine/core/actions/JumpBy.h"
#include "engine/core/actions/JumpTo.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/Repeat.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/RotateTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/core/actions/Spawn.h"
#include "engine/core/actions/TintBy.h"
#include "engine/core/actions/TintTo.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/app/GameApplication.h"
#include "game/app/GameCenterUploader.h"
#include "game/app/TZMathUtils.h"
#include "game/data/ProtectorController.h"
#include "game/data/TemporaryItemController.h"
#include "game/stage/actors/ActorSupport.h"
#include "game/stage/actors/HpObject.h"
#include "game/stage/actors/TrapData.h"

#include <cmath>
#include <unordered_map>

namespace {

constexpr const char* kTag = "PlayerObject";

// Scales of setup; the preparation screen doubles them.
constexpr float kPreparationLookFactor = 2.0f;
constexpr float kPictureScale = 2.8f;
constexpr float kCompanionScale = 1.8f;
constexpr float kMarkScale = 1.0f;
const engine::Vec2 kPictureAnchor{0.5f, 0.2f};

constexpr float kSideStep = 9.0f;
constexpr float kHeldFactor = 0.5f;
constexpr float kSlowPlaySpeed = 0.65f;
constexpr float kWaterSwingSlow = 3.0f;
constexpr float kEndingFallFactor = 0.7f;
// Below this world number `setup` stores -1 in place of the saved centre skill.
constexpr int kFirstCentreSkillWorld = 3;

constexpr const char* kDustName = "tutikemuri";
constexpr int kDustFrames = 3;
constexpr const char* kHeartName = "heart";
constexpr int kHeartFrames = 2;
constexpr int kHeartLoops = 15;
constexpr float kAnimeFrameSeconds = 0.1f;
constexpr const char* kEndingSheet = "player_001";

// Timed actions, seconds.
constexpr float kRunHopSeconds = 0.15f;
constexpr float kPetHopSeconds = 0.25f;
constexpr float kFlashSeconds = 0.05f;
constexpr float kDamageTintSeconds = 0.1f;
constexpr float kWarpSeconds = 0.5f;
constexpr int kWarpBlinks = 10;
constexpr float kWarpLayerSeconds = 0.25f;
// Lets `finishWarp` stop this one move without touching the layer's other actions.
constexpr int kWarpLayerMoveTag = 7701;
constexpr float kGoalWaitSeconds = 0.25f;
constexpr float kGoalWalkSeconds = 1.0f;
constexpr float kGoalStepFactor = 6.0f;
constexpr float kCostumeWaitSeconds = 2.0f;
constexpr float kCostumeBlinkSeconds = 0.5f;
constexpr int kCostumeBlinks = 20;
constexpr float kDeathWaitSeconds = 0.2f;
constexpr float kDeathTurnSeconds = 0.3f;
constexpr float kDeathFallSeconds = 0.5f;
constexpr float kDeathTurnAngle = 340.0f;
constexpr float kDeathFallAngle = 85.0f;
// About 1.07 billion rounds of 0.1 s, more than three years, so the blink is in effect endless;
// `resetInvincible` ends it by its tag.
constexpr unsigned kBlinkRepeats = 1u << 30;

// The rising level-up letters.
constexpr float kLevelUpFontSize = 48.0f;
constexpr float kLevelUpOutline = 3.0f;
constexpr float kLetterDelaySeconds = 0.05f;
constexpr float kLetterFadeSeconds = 0.1f;
constexpr float kLetterRiseSeconds = 0.3f;
constexpr float kLetterStillSeconds = 1.5f;

constexpr float kKnockBackAngle = -90.0f;
constexpr float kTumbleStandStep = 30.0f;
constexpr float kWalkwayAngle = 90.0f;

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kYellow{255, 255, 0};

// Falls back to 1 for a zero or negative factor, because `getAddMove` divides the side step by
// this value.
float contentScale() {
    float scale = engine::Director::getInstance()->getContentScaleFactor();
    return scale > 0.0f ? scale : 1.0f;
}

int playEffect(const char* file) {
    return engine::AudioEngine::getInstance()->playEffect(file);
}

std::string plistOf(const std::string& name) {
    return engine::formatString("%s.plist", name.c_str());
}

std::string textureOf(const std::string& name) {
    return engine::formatString("%s.png", name.c_str());
}

/// Loads a sheet unless its frames are already cached (setSheepAction asks every time she runs).
void loadSheet(const std::string& name) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (!frames->isSpriteFramesWithFileLoaded(plistOf(name))) {
        frames->addSpriteFramesWithFile(plistOf(name), textureOf(name));
    }
}

/// Heroines alive per sheet name: two may show one sheet (a map viewer over the stage, a retry's
/// preview before the old stage goes), so the sheet leaves the caches with its last user.
std::unordered_map<std::string, int>& sheetUseCounts() {
    static std::unordered_map<std::string, int> counts;
    return counts;
}

} // namespace

// ---- creation ---------------------------------------------------------------------------------

PlayerObject* PlayerObject::create(AppConstant::DisplaySceneType sceneType, int unused1, int unused2,
                                   bool flipX, engine::Vec2 position, bool showPet, bool showDust) {
    (void)unused1;
    (void)unused2;
    // `setup` runs only when `init` succeeds, and the combined result goes to `finishCreate`.
    auto* player = new PlayerObject();
    return engine::finishCreate(player, player->init() &&
                                            player->setup(sceneType, flipX, position, showPet, showDust));
}

PlayerObject* PlayerObject::create(AppConstant::DisplaySceneType sceneType, int unused1, int unused2,
                                   bool flipX, engine::Vec2 position) {
    return create(sceneType, unused1, unused2, flipX, position, true, true);
}

PlayerObject::~PlayerObject() {
    // The name is empty when `setup` never reached the sheet or the armour names none. `takeSheet`
    // counted no use in either case, so there is none to give back.
    if (!sheetName.empty()) {
        giveBackSheet(sheetName);
    }
}

bool PlayerObject::setup(AppConstant::DisplaySceneType sceneType, bool flipX, engine::Vec2 position,
                         bool showPet, bool showDust) {
    // The order below matters. `resetState` reads `userData`, `createPictures` reads the show
    // flags it sets, and `resetAddMoveX` moves pet, dust and mark, so they must exist by then.
    // `showPose` builds its frame name from `sheetName`, and `copyGrowth` adds to the defence that
    // `copyGear` has just written.
    userData = UserDataController::getUserData();
    resetState(showPet, showDust);

    float lookFactor = sceneType == AppConstant::DISPLAY_SCENE_PREPARE ? kPreparationLookFactor : 1.0f;
    setPosition(position);
    leftSkillId = userData.outfitLeftSkillId;
    rightSkillId = userData.outfitRightSkillId;
    centerSkillId = userData.worldId < kFirstCentreSkillWorld ? -1 : userData.outfitCenterSkillId;

    arts = ArtsObject::create(userData.outfitArtsId, flipX);
    ProtectorData armour = ProtectorController::getProtector(userData.outfitProtectorId);
    // An id that differs from the one asked for is how a missing row shows; setup goes on with the
    // returned data.
    if (armour.id != userData.outfitProtectorId) {
        ENGINE_LOG_WARN(kTag, "armour %d has no catalogue row; using the row's defaults",
                        userData.outfitProtectorId);
    }
    createPictures(lookFactor, flipX, armour);
    // As a child of `sprite` the weapon follows her hops, scale and rotation, and the order of -1
    // draws it behind her picture.
    sprite->addChild(arts->getSprite(), -1);
    resetAddMoveX();

    sheetName = armour.playerFileName;
    takeSheet(sheetName);
    showPose("stand");

    copyGear(armour);
    copyGrowth();
    // A saved play speed of 0 selects 0.65; any other value selects 1.0.
    fplayspeed = userData.playSpeed != 0 ? 1.0f : kSlowPlaySpeed;
    return true;
}

void PlayerObject::resetState(bool showPet, bool showDust) {
    addMoveY = 10.0f;
    // Level 1 gives 20 and level 30 gives 310. `addExp` stays on the same line by adding 10 for
    // each level gained.
    maxHp = userData.level * 10 + 10;
    hp = maxHp;
    stageMoney = 0;
    ignoreStepUpPosY = -1.0f;
    isIgnoreStepUp = false;
    addMovePos = engine::Vec2();
    stunCount = 0;
    stunFrames = kStunFrames;
    isFootCoating = isWater = isWaterfall = isOverWater = isIgnoreWaterfall = false;
    warpIndex = movingWalkwayType = ignoreWarpId = -1;
    // Minus one means that no sound is held; `diveWaterfall` and `isSkillIgnoreMovingWalkway` test
    // for it before they stop one.
    waterfallSoundId = walkwaySoundId = -1;
    isIgnoreMovingWalkway = isIgnoreWarp = isHeal = isStop = false;
    attribute = 0;
    specific = 0;
    isShowPet = showPet;
    isShowDust = showDust;
    status = PLAYER_STATUS_STOP;
}

void PlayerObject::createPictures(float lookFactor, bool flipX, const ProtectorData& armour) {
    sprite = engine::Sprite::create();
    // Her weapon sets its own mirror, angle and side: her flip must not mirror it a second time.
    sprite->setFlipPictureOnly(true);
    sprite->setScale(kPictureScale * lookFactor);
    sprite->setAnchorPoint(kPictureAnchor);
    sprite->setFlippedX(flipX);
    addChild(sprite);

    std::string petFile = userData.character != 0 ? engine::formatString("butler%d.png", armour.petUni)
                                                  : engine::formatString("sheep%d.png", armour.petMabi);
    if (engine::FileUtils::getInstance()->isFileExist(petFile)) {
        sheep = engine::Sprite::create(petFile);
    } else {
        ENGINE_LOG_WARN(kTag, "pet picture '%s' not found", petFile.c_str());
    }
    // Covers both a missing file and one that fails to load. An empty sprite takes the pet's
    // place, so the motion code can use `sheep` without a null test.
    if (!sheep) {
        sheep = engine::Sprite::create();
    }
    setNearest(sheep);
    sheep->setScale(kCompanionScale * lookFactor);
    sheep->setAnchorPoint(kPictureAnchor);
    sheep->setFlippedX(flipX);
    sheep->setVisible(isShowPet);
    addChild(sheep);

    // Has to run before `dust` and `mark` are created, because it stores the first dust frame in
    // `dustFrame`, which both of them start from.
    engine::RepeatForever* dustAnime = makeRepeatForeverAnime(kDustName, kDustFrames);
    dust = dustFrame ? engine::Sprite::createWithSpriteFrame(dustFrame.get()) : engine::Sprite::create();
    setNearest(dust);
    dust->setScale(kCompanionScale * lookFactor);
    dust->setAnchorPoint(kPictureAnchor);
    // The dust picture is mirrored opposite to her own; `hitWall` keeps the two opposed when she
    // turns.
    dust->setFlippedX(!flipX);
    dust->setVisible(isShowDust);
    if (dustAnime) {
        dust->runAction(dustAnime);
    }
    addChild(dust);

    // Carries the dust frame until `markOn` plays the heart on it; the mark is hidden until then,
    // so that frame is not seen.
    mark = dustFrame ? engine::Sprite::createWithSpriteFrame(dustFrame.get()) : engine::Sprite::create();
    setNearest(mark);
    mark->setScale(kMarkScale * lookFactor);
    mark->setAnchorPoint(kPictureAnchor);
    mark->setFlippedX(!flipX);
    mark->setVisible(false);
    addChild(mark);
}

void PlayerObject::copyGear(const ProtectorData& armour) {
    artsId = userData.outfitArtsId;
    artsName = arts->getArtsName();
    attribute = arts->getAttribute();
    specific = arts->getSpecific();
    specificUp = arts->getSpecificUp() == 0.0f ? 1.0f : arts->getSpecificUp();
    criticalHitRate = arts->getCriticalhitRate();
    hitRate = arts->getHitRate();
    damageMinRate = arts->getDamageMinRate();
    damageMaxRate = arts->getDamageMaxRate();

    protectorId = userData.outfitProtectorId;
    protectorName = armour.name;
    walkHealing = armour.healing;
    walkMoney = armour.addMoney;
    // Zero in the row means no multiplier. Left at 0, it would reduce her defence in
    // `startHitAction` to the level bonus alone.
    specificDefUp = armour.specificUp == 0.0f ? 1.0f : armour.specificUp;
    protectorAttribute = armour.attribute;
    evadeRate = armour.evadeRate;
    isIgnoreWater = armour.ignoreWaterFlag;
    isIgnorePoison = armour.ignorePoisonFlag;
    defense = armour.totalDefense;
}

// Call it once, after `copyGear`: the bonus is added onto `defense`, so a second call would count
// it again.
void PlayerObject::copyGrowth() {
    level = userData.level;
    currentExp = userData.exp;
    nextExp = TZMathUtils::getNextExp(level + 1);
    // Integer division: level 29 gives a bonus of 2, level 30 gives 3.
    levelBonus = level / 10;
    power = arts->getPower() + levelBonus;
    defense += levelBonus;
    speed = TZMathUtils::getSpeedDisplay(arts->getMaxAttackInterval());
}

// Frame names count from zero, so "heart" with 2 frames looks up heart_00.png and heart_01.png;
// the pattern holds one digit after the 0. Frames that are not found are left out, so the result
// may be shorter than asked or empty, and callers must test for empty.
std::vector<engine::SpriteFrame*> PlayerObject::loadAnimeFrames(const std::string& name, int frames) {
    loadSheet(name);
    std::vector<engine::SpriteFrame*> found;
    for (int i = 0; i < frames; ++i) {
        std::string frameName = engine::formatString("%s_0%d.png", name.c_str(), i);
        if (engine::SpriteFrame* frame = actor_support::findFrame(frameName)) {
            found.push_back(frame);
        }
    }
    return found;
}

// Returns null when no frame was found, so callers test it before running it. Each successful call
// also overwrites `dustFrame`, including the calls from `setSheepAction` whenever she starts to
// run.
engine::RepeatForever* PlayerObject::makeRepeatForeverAnime(const std::string& name, int frames) {
    std::vector<engine::SpriteFrame*> found = loadAnimeFrames(name, frames);
    if (found.empty()) {
        return nullptr; // an empty animation would loop without time passing
    }
    dustFrame = found.front();
    return engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(found, kAnimeFrameSeconds)));
}

// Plays the frames `count` times and then hides the mark. The heart's 2 frames of 0.1 s played 15
// times last 3 s, and the delay used when no frame is found comes to the same 0.1 * 30 = 3 s.
engine::FiniteTimeAction* PlayerObject::makeRepeatAnime(const std::string& name, int frames, int count) {
    std::vector<engine::SpriteFrame*> found = loadAnimeFrames(name, frames);
    auto* hide = engine::CallFunc::create([this]() { markOff(); });
    if (found.empty()) {
        // No heart to play: the mark still goes away when the heart would have ended.
        return engine::Sequence::create(
            {engine::DelayTime::create(kAnimeFrameSeconds * static_cast<float>(frames * count)), hide});
    }
    auto* animation =
        engine::Animation::createWithSpriteFrames(found, kAnimeFrameSeconds, static_cast<unsigned>(count));
    return engine::Sequence::create({engine::Animate::create(animation), hide});
}

// ---- looks --------------------------------------------------------------------------------------

void PlayerObject::setNearest(engine::Sprite* picture) const {
    // Without linear filtering the enlarged pixels keep hard edges. The setting belongs to the
    // texture, so it reaches every sprite drawn from the same sheet.
    if (engine::Texture* texture = picture ? picture->getTexture() : nullptr) {
        texture->setLinearFilter(false);
    }
}

// For sheet player_001 and pose "stand" the frame is player_001_stand.png, or
// player_001_stand_2.png when `userData.character` is not 0. `sheetName` must therefore be set
// before the first call.
void PlayerObject::showPose(const char* pose) {
    std::string frameName = userData.character != 0
                                ? engine::formatString("%s_%s_2.png", sheetName.c_str(), pose)
                                : engine::formatString("%s_%s.png", sheetName.c_str(), pose);
    engine::SpriteFrame* frame = actor_support::findFrame(frameName);
    if (!frame) {
        return; // she keeps her last picture (or none) and still walks and collides as a point
    }
    sprite->setSpriteFrame(frame);
    setNearest(sprite);
}

// An action stopped halfway leaves the sprite moved, tinted, turned or hidden, and this undoes all
// four. Stop the sprite's actions first, as the callers here do, or the next tick overwrites these
// values.
void PlayerObject::resetPicture() {
    sprite->setPosition(0.0f, 0.0f);
    sprite->setColor(engine::Color3B::white());
    sprite->setRotation(0.0f);
    sprite->setVisible(true);
}

void PlayerObject::setDamageImage() {
    showPose("damage");
}

void PlayerObject::showDeadImage() {
    sprite->setRotation(0.0f);
    sprite->setVisible(true);
    showPose("dead");
}

float PlayerObject::pictureWidth() const {
    return sprite->getContentSize().width;
}

float PlayerObject::pictureHeight() const {
    return sprite->getContentSize().height;
}

// The companions trail her: facing left they stand at positive x, facing right at negative x.
// `getAddMove` uses the same signs.
float PlayerObject::behindSign() const {
    return getFlippedX() ? 1.0f : -1.0f;
}

void PlayerObject::placeCompanions(float petY, float dustY, float markY) {
    float adj = actor_support::posAdjust();
    float sign = behindSign();
    sheep->setPosition(sign * petDistance * adj, petY);
    dust->setPosition(sign * dustDistance * adj, dustY);
    mark->setPosition(sign * petDistance * adj, markY);
}

void PlayerObject::markOn() {
    mark->setVisible(true);
    isHeal = true;
    littleheal();
    // A heart still playing has to be stopped, or its closing `markOff` would hide the mark in the
    // middle of the new one.
    mark->stopAllActions();
    mark->runAction(makeRepeatAnime(kHeartName, kHeartFrames, kHeartLoops));
}

void PlayerObject::markOff() {
    mark->setVisible(false);
}

// Ends on plain white whatever the colour was before, unlike `damageEffect`, which goes back to
// the colour it found.
void PlayerObject::flashRed() {
    sprite->runAction(
        engine::Sequence::create({engine::TintTo::create(kFlashSeconds, kRed),
                                  engine::TintTo::create(kFlashSeconds, engine::Color3B::white())}));
}

// ---- sheets shared between heroines ---------------------------------------------------------------

int PlayerObject::sheetUsers(const std::string& name) {
    auto found = sheetUseCounts().find(name);
    return found == sheetUseCounts().end() ? 0 : found->second;
}

void PlayerObject::takeSheet(const std::string& name) {
    if (name.empty()) {
        ENGINE_LOG_WARN(kTag, "the armour names no heroine sheet");
        return;
    }
    // The use is counted before loading and stays counted if loading fails, so that every named
    // `takeSheet` is balanced by one `giveBackSheet`.
    ++sheetUseCounts()[name];
    loadSheet(name);
    if (!engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(plistOf(name))) {
        ENGINE_LOG_WARN(kTag, "heroine sheet '%s' could not be loaded", name.c_str());
    }
}

void PlayerObject::giveBackSheet(const std::string& name) {
    auto found = sheetUseCounts().find(name);
    if (found == sheetUseCounts().end()) {
        return;
    }
    // Only the last user clears the caches: with two heroines on one sheet the first call lowers
    // the count to 1 and returns, and the second removes the frames and the texture.
    if (--found->second > 0) {
        return;
    }
    sheetUseCounts().erase(found);
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistOf(name));
    engine::TextureCache::getInstance()->removeTextureForKey(textureOf(name));
}

// ---- motion -------------------------------------------------------------------------------------

float PlayerObject::getAddMove(MoveType move) {
    // Asking for a left or right step also moves pet, dust and mark to the trailing side, so the
    // call has a visible effect. At a content scale of 2 the step is 9 / 2 = 4.5 points, negative
    // to the left. Up gives `addMoveY`, and any remaining value, down included, gives its
    // negative.
    switch (move) {
    case MOVE_TYPE_UP:
        return addMoveY;
    case MOVE_TYPE_RIGHT:
    case MOVE_TYPE_LEFT: {
        float sign = move == MOVE_TYPE_LEFT ? 1.0f : -1.0f; // the companions trail behind
        float adj = actor_support::posAdjust();
        sheep->setPosition(sign * petDistance * adj, 0.0f);
        dust->setPosition(sign * dustDistance * adj, 0.0f);
        mark->setPosition(sign * petDistance * adj, markHeight);
        float step = kSideStep / contentScale();
        return move == MOVE_TYPE_LEFT ? -step : step;
    }
    default:
        return -addMoveY;
    }
}

// `addMoveX` stores the signed step, so it must be refreshed after each turn; otherwise she would
// face one way and walk the other.
void PlayerObject::resetAddMoveX() {
    addMoveX = getAddMove(getFlippedX() ? MOVE_TYPE_LEFT : MOVE_TYPE_RIGHT);
}

float PlayerObject::getAddMoveX(bool slow) {
    float factor = slow ? kHeldFactor : fplayspeed;
    if (isWater && status != PLAYER_STATUS_FALL) {
        return addMoveX / static_cast<float>(waterDivisor) * factor;
    }
    return addMoveX * factor;
}

// The result is negative, that is downward, while `addMoveY` is positive. The waterfall is tested
// first, so its rate wins when she is in water as well. Holding and play speed have no part here.
float PlayerObject::getAddMoveY() {
    float adj = actor_support::posAdjust();
    if (isWaterfall) {
        return getAddMove(MOVE_TYPE_DOWN) * waterfallRate * adj;
    }
    if (isWater) {
        return getAddMove(MOVE_TYPE_DOWN) / static_cast<float>(waterDivisor) * adj;
    }
    return getAddMove(MOVE_TYPE_DOWN) * adj;
}

bool PlayerObject::getFlippedX() const {
    return sprite->isFlippedX();
}

bool PlayerObject::startMoveAction() {
    if (isStop || status == PLAYER_STATUS_RUN) {
        return false;
    }
    // Running on out of a fall is silent; any other start plays the sound.
    if (status != PLAYER_STATUS_FALL) {
        playEffect("run.mp3");
    }
    status = PLAYER_STATUS_RUN;
    sprite->stopAllActions();
    sheep->stopAllActions();
    dust->stopAllActions();

    showPose("stand");
    resetPicture();
    float h = pictureHeight();
    // JumpTo aims at the fixed point (0, 0), so repeated hops cannot drift away from the node.
    sprite->runAction(engine::RepeatForever::create(
        engine::JumpTo::create(kRunHopSeconds, engine::Vec2(0.0f, 0.0f), h / 4.0f, 1)));
    // Pet and dust keep their present heights, and the mark stays `markHeight` above the pet.
    setSheepAction(sheep->getPositionY(), dust->getPositionY(), sheep->getPositionY() + markHeight);

    arts->startMoveAction();
    arts->getSprite()->setVisible(true);
    return true;
}

void PlayerObject::setSheepAction(float petY, float dustY, float markY) {
    placeCompanions(petY, dustY, markY);
    // Restarting: a second hop on top of a running one would double its height.
    sheep->stopAllActions();
    dust->stopAllActions();

    sheep->setColor(engine::Color3B::white());
    sheep->setRotation(0.0f);
    sheep->setVisible(isShowPet);
    float h = pictureHeight();
    // JumpBy works from the position `placeCompanions` has just set, so the pet hops above `petY`
    // and not above zero.
    sheep->runAction(engine::RepeatForever::create(
        engine::JumpBy::create(kPetHopSeconds, engine::Vec2(0.0f, 0.0f), h / 4.0f, 1)));

    dust->setColor(engine::Color3B::white());
    dust->setRotation(0.0f);
    if (engine::RepeatForever* anime = makeRepeatForeverAnime(kDustName, kDustFrames)) {
        dust->runAction(anime);
    }
}

// Sets the companions on a diagonal behind her. If `petDistance * adj` is 20 and she faces right
// with her sprite at y 0, the pet goes to (-20, -20) when `below` is set and to (-20, 20)
// otherwise.
void PlayerObject::sheepSetPosition(bool below) {
    dust->setVisible(false);
    float adj = actor_support::posAdjust();
    float sign = behindSign();
    float y = sprite->getPositionY();
    float petY = below ? y - petDistance * adj : y + petDistance * adj;
    float dustY = below ? y - dustDistance * adj : y + dustDistance * adj;
    sheep->setPosition(sign * petDistance * adj, petY);
    dust->setPosition(sign * dustDistance * adj, dustY);
    mark->setPosition(sign * petDistance * adj, petY + markHeight);
}

void PlayerObject::dustOn() {
    if (status == PLAYER_STATUS_RUN && isShowDust) {
        dust->setVisible(true);
    }
}

void PlayerObject::dustOff() {
    dust->setVisible(false);
}

// Turns her, the pet, the dust and the weapon round but leaves `addMoveX` as it was, so each
// caller here follows it with `resetAddMoveX`. The weapon goes back to its moving hold.
void PlayerObject::hitWall() {
    bool flipped = !sprite->isFlippedX();
    sprite->setFlippedX(flipped);
    sheep->setFlippedX(flipped);
    dust->setFlippedX(!flipped);
    arts->getSprite()->setFlippedX(flipped);
    arts->holdStype(HOLD_STYLE_MOVE);
}

// Works as a toggle. Stopping is refused during an attack, the goal walk and death, while
// releasing always works. Outside run, step-up and stop only the flag changes: set during a fall,
// it makes `startMoveAction` refuse until the next toggle.
void PlayerObject::setStopMove() {
    if (isStop) {
        isStop = false;
    } else if (status != PLAYER_STATUS_ATTACK && status != PLAYER_STATUS_GOAL &&
               status != PLAYER_STATUS_DEAD) {
        isStop = true;
    }
    if (status != PLAYER_STATUS_RUN && status != PLAYER_STATUS_STEP_UP && status != PLAYER_STATUS_STOP) {
        return;
    }
    if (!isStop) {
        // `isStop` is already false here, which `startMoveAction` requires; with the flag still
        // set it would return without doing anything.
        startMoveAction();
        return;
    }
    sprite->stopAllActions();
    sheep->stopAllActions();
    dust->stopAllActions();
    status = PLAYER_STATUS_STOP;
}

// True only on the call that begins the fall, so the sound plays once per fall. It also clears the
// vertical mirror that a walkway tumble may have set.
bool PlayerObject::startFallAction() {
    if (status == PLAYER_STATUS_FALL) {
        return false;
    }
    status = PLAYER_STATUS_FALL;
    sprite->stopAllActions();
    sprite->setFlippedY(false);
    playEffect("stairs.mp3");
    return true;
}

bool PlayerObject::startTumbleAction(bool walkway, PlayerStatus tumbleStatus, MoveType move, bool flipX,
                                     bool flipY) {
    // The sound belongs to the change from upright to tumbling; passing from one tumble status to
    // the other is silent.
    if (!isTumble()) {
        playEffect("tumble.mp3");
        walkwaySoundId = -1;
    }
    // Stored before the early return, so a repeated call in the same status still records a new
    // flow direction.
    movingWalkwayType = move;
    if (status == tumbleStatus) {
        return false;
    }
    if (walkway) {
        walkwaySoundId = playEffect("moving_walkway.mp3");
    }
    status = tumbleStatus;
    sprite->stopAllActions();
    sprite->setPosition(0.0f, 0.0f);
    sprite->setColor(engine::Color3B::white());
    showPose("tumble");
    arts->getSprite()->setVisible(false);

    if (!walkway) {
        sprite->setRotation(kKnockBackAngle);
        // A knock-back is timed: `tumbleAnimation` counts this down and then sets her status to
        // stop.
        tumbleCount = kTumbleFrames;
        return true;
    }
    float angle = 0.0f;
    if (move == MOVE_TYPE_RIGHT || move == MOVE_TYPE_LEFT) {
        // She faces the flow.
        if ((move == MOVE_TYPE_RIGHT && getFlippedX()) || (move == MOVE_TYPE_LEFT && !getFlippedX())) {
            hitWall();
            resetAddMoveX();
        }
    } else {
        // Angles are clockwise. Facing right, -90 points her up and 90 down; facing left her
        // picture is mirrored, so the signs swap.
        bool up = move == MOVE_TYPE_UP;
        if (!getFlippedX()) {
            angle = up ? -kWalkwayAngle : kWalkwayAngle;
        } else {
            angle = up ? kWalkwayAngle : -kWalkwayAngle;
        }
        // `hitWall` reverses her facing, so the angle chosen for the old facing changes sign:
        // facing right on an upward flow with `flipX`, -90 becomes 90. `isFlippedY` still holds
        // the value from before this call, because it is set only further down.
        if (up && (flipX || (getFlippedX() && sprite->isFlippedY()))) {
            hitWall();
            resetAddMoveX();
            angle = -angle;
        }
    }
    sprite->setRotation(angle);
    sprite->setFlippedY(flipY);
    return true;
}

void PlayerObject::tumbleAnimation() {
    if (!isTumble()) {
        return;
    }
    --tumbleCount;
    if (tumbleCount <= 0) {
        status = PLAYER_STATUS_STOP;
        return;
    }
    // A knock-back stands up in three calls, from -90 to -60, -30 and 0, as long as the count
    // lasts. An angle of zero or more is left alone.
    if (sprite->getRotation() < 0.0f) {
        sprite->setRotation(sprite->getRotation() + kTumbleStandStep);
    }
}

bool PlayerObject::isTumble() const {
    return status == PLAYER_STATUS_TUMBLE || status == PLAYER_STATUS_TUMBLE_V;
}

// Acts as well as answers: it raises the ignore flag, silences the walkway and sets her running.
// True only on the call that raises the flag.
bool PlayerObject::isSkillIgnoreMovingWalkway() {
    bool started = false;
    if (!isIgnoreMovingWalkway) {
        if (walkwaySoundId != -1) {
            engine::AudioEngine::getInstance()->stopEffect(walkwaySoundId);
        }
        isIgnoreMovingWalkway = true;
        // `startTumbleAction` assigns -90 directly, both for a knock-back and for some walkway
        // turns, so the exact comparison holds. The test has to come before `startMoveAction`,
        // which sets the rotation back to 0.
        if (sprite->getRotation() == kKnockBackAngle) {
            hitWall();
            resetAddMoveX();
            addMovePos.x += -pictureWidth() / 2.0f;
        }
        started = true;
    }
    startMoveAction();
    return started;
}

// ---- warp ---------------------------------------------------------------------------------------

engine::Node* PlayerObject::stageLayer() const {
    // Her parent is the map and the map's parent is the layer that follows her. Null when either
    // is absent; the warp then runs without moving any layer.
    engine::Node* map = getParent();
    return map ? map->getParent() : nullptr;
}

void PlayerObject::startWarp(engine::Vec2 exitPoint, engine::Vec2 shift) {
    if (status == PLAYER_STATUS_WARP) {
        return;
    }
    status = PLAYER_STATUS_WARP;
    sprite->stopAllActions();
    playEffect("warp.mp3");
    if (engine::Node* layer = stageLayer()) {
        layer->stopAllActions(); // ends its following of her
    }
    float h = pictureHeight();
    // The warp takes 1 s in two halves. For 0.5 s she rises by a third of her picture height while
    // blinking, then `moveToWarpExit` moves the node and lowers the picture for another 0.5 s, and
    // `finishWarp` hands control back.
    sprite->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(kWarpSeconds, engine::Vec2(0.0f, h / 3.0f)),
                                engine::Blink::create(kWarpSeconds, kWarpBlinks)}),
         engine::CallFunc::create([this, exitPoint, shift]() { moveToWarpExit(exitPoint, shift); })}));
    showArtsAfterWarp();
}

void PlayerObject::showArtsAfterWarp() {
    // The two fades of 0.5 s match the two halves of the warp, so the weapon is invisible at the
    // moment she changes place.
    arts->getSprite()->runAction(engine::Sequence::create(
        {engine::FadeOut::create(kWarpSeconds), engine::FadeIn::create(kWarpSeconds)}));
}

void PlayerObject::moveToWarpExit(engine::Vec2 exitPoint, engine::Vec2 shift) {
    float h = pictureHeight();
    // With a picture height of 30 and an exit at y 100 the node goes to 110 and stays there. The
    // sprite still carries its own +10 from the first half, so it appears at 120 and sinks to 110.
    setPosition(exitPoint.x, exitPoint.y + h / 3.0f);
    if (engine::Node* layer = stageLayer()) {
        engine::Action* move = engine::MoveBy::create(kWarpLayerSeconds, shift);
        move->setTag(kWarpLayerMoveTag);
        layer->runAction(move);
    }
    sprite->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(kWarpSeconds, engine::Vec2(0.0f, -h / 3.0f)),
                                engine::Blink::create(kWarpSeconds, kWarpBlinks)}),
         engine::CallFunc::create([this]() { finishWarp(); })}));
}

void PlayerObject::finishWarp() {
    status = PLAYER_STATUS_STOP;
    if (engine::Node* layer = stageLayer()) {
        // This move and Follow both set the layer's position, so the move must be gone before
        // following starts again.
        layer->stopActionByTag(kWarpLayerMoveTag);
        layer->runAction(engine::Follow::create(this));
    }
}

bool PlayerObject::isWarp() const {
    return status == PLAYER_STATUS_WARP;
}

bool PlayerObject::isWarpNextPosition() const {
    return status != PLAYER_STATUS_FALL && status != PLAYER_STATUS_WARP && status != PLAYER_STATUS_STOP;
}

// ---- goal, waterfall, costume, death pose ------------------------------------------------------

void PlayerObject::startGoalAction(std::function<void()> callback) {
    if (status == PLAYER_STATUS_GOAL) {
        return;
    }
    status = PLAYER_STATUS_GOAL;
    // Six steps in one second: a step of 9 gives a walk of 54 points, in the direction she already
    // faces.
    engine::Vec2 walk(addMoveX * kGoalStepFactor, 0.0f);
    for (engine::Sprite* picture : {sprite, sheep, dust}) {
        // Each picture gets its own newly built sequence, because a running action belongs to a
        // single target.
        picture->stopAllActions();
        picture->runAction(
            engine::Sequence::create({engine::DelayTime::create(kGoalWaitSeconds),
                                      engine::Spawn::create({engine::MoveBy::create(kGoalWalkSeconds, walk),
                                                             engine::FadeOut::create(kGoalWalkSeconds)})}));
    }
    arts->getSprite()->setVisible(false);
    // Timed on the node and not on a picture, so stopping the pictures' actions does not cancel
    // the callback. It comes after 1.25 s, as the fade ends.
    runAction(engine::Sequence::create({engine::DelayTime::create(kGoalWaitSeconds + kGoalWalkSeconds),
                                        engine::CallFunc::create([callback]() {
                                            if (callback) {
                                                callback();
                                            }
                                        })}));
}

// May be called every frame: the sound starts and stops only when the state changes. The result is
// simply the flag passed in.
bool PlayerObject::diveWaterfall(bool on) {
    if (!isWaterfall && on) {
        waterfallSoundId = playEffect("waterfall.mp3");
    } else if (isWaterfall && !on && waterfallSoundId != -1) {
        engine::AudioEngine::getInstance()->stopEffect(waterfallSoundId);
        waterfallSoundId = -1;
    }
    isWaterfall = on;
    return on;
}

// Waits 2 s, blinks for 0.5 s and then swaps the sheet. The timers run on the node, the blink on
// the sprite.
void PlayerObject::changeEndingCostume() {
    runAction(engine::Sequence::create({engine::DelayTime::create(kCostumeWaitSeconds),
                                        engine::CallFunc::create([this]() { blinkBeforeCostumeChange(); })}));
}

void PlayerObject::blinkBeforeCostumeChange() {
    sprite->runAction(engine::Blink::create(kCostumeBlinkSeconds, kCostumeBlinks));
    runAction(engine::Sequence::create({engine::DelayTime::create(kCostumeBlinkSeconds),
                                        engine::CallFunc::create([this]() { swapToEndingCostume(); })}));
}

void PlayerObject::swapToEndingCostume() {
    std::string old = sheetName;
    sheetName = kEndingSheet;
    takeSheet(sheetName); // first, so a costume that already is the ending one stays loaded
    giveBackSheet(old);
    showPose("stand");
    // Multiplies the present value, so one swap takes 10 to 7 and a second would take it to 4.9.
    addMoveY *= kEndingFallFactor;
}

// Shows the dead pose at once, without the turning fall and without reporting game over. Because
// the status is then dead, `isDead` returns true and does not start its own sequence.
void PlayerObject::startDeadAction() {
    if (status == PLAYER_STATUS_DEAD) {
        return;
    }
    status = PLAYER_STATUS_DEAD;
    sprite->stopAllActions();
    sprite->setPosition(0.0f, 0.0f);
    sprite->setColor(engine::Color3B::white());
    showPose("dead");
    arts->getSprite()->setVisible(false);
}

// Restores only status and looks. `hp` has to be raised separately: while it is 0, the next
// `isDead` starts the death sequence again.
void PlayerObject::reviveStanding() {
    status = PLAYER_STATUS_STOP;
    sprite->stopAllActions();
    resetPicture();
    showPose("stand");
    arts->startMoveAction();
    arts->getSprite()->setVisible(true);
}

// ---- combat -------------------------------------------------------------------------------------

void PlayerObject::startAttackAction(float enemyX) {
    // -1 means "keep the last enemy", as the restart after a stun asks for. A new position is
    // taken even in mid-attack, before the early return.
    if (enemyX != -1.0f) {
        enemyPosX = enemyX;
    }
    if (status == PLAYER_STATUS_ATTACK) {
        return;
    }
    status = PLAYER_STATUS_ATTACK;
    sprite->stopAllActions();
    resetPicture();
    arts->startAttackAction();
    arts->getSprite()->setVisible(true);
    showPose("attack");
}

// Called once per frame in battle; true only when the weapon reports 1, a landed swing. A result
// of 2 turns her round, and the stun branch returns false throughout.
bool PlayerObject::attackAnimation() {
    if (status == PLAYER_STATUS_ATTACK) {
        float slow = isWater ? kWaterSwingSlow : 1.0f;
        int result = arts->attack(slow, getFlippedX(), getPositionX(), enemyPosX);
        if (result == 2) {
            hitWall();
            resetAddMoveX();
        }
        return result == 1;
    }
    if (status == PLAYER_STATUS_STUN) {
        // With `stunCount` at 3, three calls bring it to 0 and the fourth starts the attack again.
        if (stunCount > 0) {
            --stunCount;
        } else {
            stunCount = 0;
            startAttackAction(-1.0f);
        }
    }
    return false;
}

bool PlayerObject::isAttack() const {
    return status == PLAYER_STATUS_ATTACK || status == PLAYER_STATUS_STUN;
}

// Returns the hit points left, after a miss as well. A miss leaves before anything else changes,
// so it neither interrupts her swing nor starts a stun.
int PlayerObject::startHitAction(int attack, int monsterHitRate, int monsterDamageMinRate,
                                 int monsterDamageMaxRate, int monsterAttribute, bool byShot) {
    // Hit test
    if (!TZMathUtils::isHit(monsterHitRate, evadeRate)) {
        playEffect("attack_miss.mp3");
        showFloatingNumber("Miss", true, 1.0f);
        return hp;
    }

    // Damage
    int damage = 0;
    float attributeRate = 1.0f;
    // While she is invincible the damage stays 0: the hit sound and a floating "0" still appear,
    // but there is no stun and no tint.
    if (!isInvincible) {
        attributeRate = TZMathUtils::chk_attribute(monsterAttribute, protectorAttribute);
        // Both sides are cut to whole numbers: an attack of 25 at rate 1.5 counts as 37. A defence
        // of 20 at 1.5 with a level bonus of 3 counts as 33.
        int effectiveAttack = static_cast<int>(attributeRate * static_cast<float>(attack));
        // Her defence already holds the level bonus; it counts a second time here.
        int effectiveDefense =
            static_cast<int>(static_cast<float>(defense) * specificDefUp + static_cast<float>(levelBonus));
        damage = TZMathUtils::getDamage(effectiveAttack, effectiveDefense, monsterDamageMinRate,
                                        monsterDamageMaxRate);
    }

    // Her answer: a flash for a shot she survives, a stun for a strike or a blow that fells her
    if (damage > 0) {
        hp = std::max(hp - damage, 0);
        if (hp > 0 && byShot) {
            flashRed();
        } else {
            // Her swing is cut off here and `startAttackAction` begins it anew once the stun has
            // run out. A fatal blow takes this path too; the change to dead is left to `isDead`.
            sprite->stopAllActions();
            arts->getSprite()->stopAllActions();
            status = PLAYER_STATUS_STUN;
            stunCount = stunFrames;
            showPose("damage");
        }
    }
    if (hp >= 1) {
        playEffect("hit_player.mp3");
    }
    showFloatingNumber(std::to_string(damage), false, attributeRate);
    if (damage > 0) {
        damageEffect();
    }
    return hp;
}

void PlayerObject::showFloatingNumber(const std::string& value, bool miss, float attributeRate) {
    engine::Node* parent = getParent();
    if (!parent) {
        return; // a heroine off any map has nowhere to show it
    }
    HpObject* number = HpObject::getInstance();
    number->setup(HP_TYPE_PLAYER, value, miss ? HIT_TYPE_MISS : HIT_TYPE_HIT, false, attributeRate, false,
                  false);
    // Added to her parent and not to her, so the number does not move along with her.
    parent->addChild(number, kHpObjectDepth);
    float x = getFlippedX() ? getPositionX() + pictureWidth() / 2.0f : getPositionX();
    float y = getPositionY() + pictureHeight() * 3.0f / 4.0f;
    number->startHitAction(engine::Vec2(x, y), getFlippedX());
}

void PlayerObject::damageEffect() {
    engine::Color3B c = sprite->getColor();
    // The differences lead from the present colour to red: white gives 0, -255, -255 and yellow
    // gives 0, -255, 0. The reversed action adds them back.
    auto* tint = engine::TintBy::create(kDamageTintSeconds, static_cast<int16_t>(255 - c.r),
                                        static_cast<int16_t>(-c.g), static_cast<int16_t>(-c.b));
    sprite->runAction(engine::Sequence::create({tint, tint->reverse()}));
}

bool PlayerObject::isCriticalHit() const {
    return TZMathUtils::get_random_mt(100) <= criticalHitRate;
}

bool PlayerObject::isDeathHit() const {
    int rate = arts->getDeathHit();
    // Leaves before the roll, so a rate of zero cannot succeed whatever number the roll would
    // give.
    if (rate < 1) {
        return false;
    }
    return TZMathUtils::get_random_mt(100) <= rate;
}

// ---- growth -------------------------------------------------------------------------------------

bool PlayerObject::addExp(int exp) {
    // `currentExp` is a running total that no level-up reduces, and `nextExp` is the total to
    // reach. One large award may pass several thresholds, each adding 10 to `maxHp` and refilling
    // `hp`, while the letters rise once. The loop ends when `getNextExp` returns more than the
    // total.
    currentExp += exp;
    bool levelled = false;
    while (currentExp >= nextExp) {
        ++level;
        nextExp = TZMathUtils::getNextExp(level + 1);
        maxHp += 10;
        hp = maxHp;
        levelled = true;
    }
    if (levelled) {
        startLevelUp();
    }
    return levelled;
}

void PlayerObject::startLevelUp() {
    float adj = actor_support::posAdjust();
    float w = pictureWidth();
    float h = pictureHeight();
    const char* letters[] = {"L", "v", "U", "p"};
    float x = 0.0f;
    float previousWidth = 0.0f;
    float delay = 0.0f;
    for (int i = 0; i < 4; ++i) {
        engine::Label* letter =
            engine::Label::createWithTTF(letters[i], actor_support::kFontFile,
                                         static_cast<float>(static_cast<int>(kLevelUpFontSize * adj)));
        if (!letter) {
            continue;
        }
        letter->setTextColor(engine::Color4B(255, 0, 0, 255));
        letter->enableOutline(engine::Color4B(255, 255, 255, 255), static_cast<int>(kLevelUpOutline * adj));
        float width = letter->getContentSize().width;
        switch (i) {
        case 0:
            // With a picture width of 30 and letters all 12 wide, the four stand at -26, -14, 4
            // and 16; the wider step of 18 separates the two words.
            x = -2.0f * w / 3.0f - width / 2.0f;
            break;
        case 2:
            x += 1.5f * previousWidth; // a gap between the two words
            break;
        default:
            x += previousWidth;
            break;
        }
        previousWidth = width;
        letter->setPosition(x, 2.0f * h);
        letter->setOpacity(0);
        addChild(letter);
        // Fade-in and rise start together and last 0.3 s, followed by 1.5 s of standing and a 0.1
        // s fade. Starts are 0.05 s apart, so the last letter goes after 0.15 + 1.9 = 2.05 s.
        letter->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::Spawn::create(
                 {engine::FadeIn::create(kLetterFadeSeconds),
                  engine::MoveBy::create(kLetterRiseSeconds, engine::Vec2(0.0f, h / 2.0f))}),
             engine::DelayTime::create(kLetterStillSeconds), engine::FadeOut::create(kLetterFadeSeconds),
             engine::CallFunc::create([this, letter]() { removeLevelUpLetter(letter); })}));
        delay += kLetterDelaySeconds;
    }
}

void PlayerObject::removeLevelUpLetter(engine::Node* letter) {
    // Reached from the letter's own last action, so it is still her child here. Removal gives up
    // the tree's hold on it, so do not use `letter` afterwards.
    letter->removeFromParent();
}

void PlayerObject::addMoney(int money) {
    stageMoney = UserDataController::saturatedSum(stageMoney, money);
}

void PlayerObject::walkAddMoney() {
    addMoney(walkMoney);
}

void PlayerObject::walkCure() {
    if (hp < maxHp) {
        hp = std::min(hp + walkHealing, maxHp);
    }
}

void PlayerObject::heal() {
    if (!isHeal) {
        return;
    }
    // The flag is spent even when she is at full health. With `maxHp` 30, `hp` 5 rises to 20 and
    // `hp` 20 is capped at 30.
    isHeal = false;
    hp = std::min(hp + static_cast<int>(std::ceil(maxHp / 2.0)), maxHp);
}

void PlayerObject::littleheal() {
    isHeal = false;
    // Dividing by 10.0 and rounding up restores at least a tenth: a `maxHp` of 110 gives 11
    // points. No flag is needed here, unlike in `heal`.
    hp = std::min(hp + static_cast<int>(std::ceil(maxHp / 10.0)), maxHp);
}

// The key names one source of a bonus, which cannot stack with itself: a second call with an
// active key keeps the old rate and returns false. Different keys multiply together.
bool PlayerObject::multPower(int key, float rate) {
    if (powerRates.count(key) != 0) {
        return false;
    }
    powerRates[key] = rate;
    calPower();
    return true;
}

void PlayerObject::resetPower(int key) {
    if (powerRates.erase(key) != 0) {
        calPower();
    }
}

void PlayerObject::calPower() {
    // Starting again from the base lets a removed rate disappear without a division. Each product
    // is cut to a whole number: a base of 15 with two rates of 1.5 goes to 22 and then 33, not
    // 33.75.
    power = arts->getPower() + levelBonus;
    for (const auto& [key, rate] : powerRates) {
        (void)key;
        power = static_cast<int>(static_cast<float>(power) * rate);
    }
}

bool PlayerObject::setInvincible() {
    if (isInvincible) {
        return false;
    }
    isInvincible = true;
    return true;
}

void PlayerObject::resetInvincible() {
    isInvincible = false;
    // Stops only the tagged blink, so a hop running on the same sprite goes on.
    sprite->stopActionByTag(kInvincibleBlinkTag);
    sprite->setVisible(true);
}

// May be called every frame: the tag keeps it to one blink, and a blink lost to `stopAllActions`
// starts again on the next call while she is invincible.
void PlayerObject::invincibleBlink() {
    if (!isInvincible || sprite->getActionByTag(kInvincibleBlinkTag)) {
        return;
    }
    engine::Action* blink =
        engine::Repeat::create(engine::Sequence::create({engine::TintTo::create(kFlashSeconds, kRed),
                                                         engine::TintTo::create(kFlashSeconds, kYellow)}),
                               kBlinkRepeats);
    blink->setTag(kInvincibleBlinkTag);
    sprite->runAction(blink);
}

bool PlayerObject::isTrapDamage(TrapType trapType) {
    // The coating is tested before the timer is touched, so trap timers do not advance while it
    // lasts.
    if (isFootCoating) {
        return false;
    }
    engine::RefPtr<TrapData>& timer = trapTimers[trapType];
    if (!timer) {
        timer = TrapData::create(trapType); // kept for her lifetime: the count survives leaving
    }
    int change = timer->isInvoke() ? timer->getAddHp() : 0;
    if (change == 0) {
        return false;
    }
    playEffect("trap_poison.mp3");
    // The amount is added, so a harmful trap supplies a negative number.
    hp += change;
    if (hp > 0) {
        flashRed();
    } else {
        // `isDead` compares `hp` with exactly 0, so a value below zero would leave her alive.
        hp = 0;
    }
    return true;
}

void PlayerObject::addDoorKey() {
    // One entry stands for one key: `removeDoorKey` and `isDoorKey` look only at whether the list
    // is empty, not at the stored 1.
    doorKeys.push_back(1);
}

void PlayerObject::removeDoorKey() {
    if (!doorKeys.empty()) {
        doorKeys.pop_back();
    }
}

bool PlayerObject::isDoorKey() const {
    return !doorKeys.empty();
}

void PlayerObject::drown() {
    // Only the hit points change; the next `isDead` call starts the death sequence.
    hp = 0;
}

// Does more than test: the first call that finds `hp` at 0 enters the dead status and starts the
// sequence, and later calls just return true.
bool PlayerObject::isDead() {
    if (status == PLAYER_STATUS_DEAD) {
        return true;
    }
    if (hp != 0) {
        return false;
    }
    status = PLAYER_STATUS_DEAD;
    arts->getSprite()->setVisible(false);
    sprite->stopAllActions();
    // Wait 0.2 s, turn 0.3 s, fall 0.5 s, show the dead pose, wait 0.2 s: game over is reported
    // 1.2 s after the call. Stopping the sprite's actions during that time would also drop the
    // report.
    sprite->runAction(engine::Sequence::create({engine::DelayTime::create(kDeathWaitSeconds),
                                                engine::RotateTo::create(kDeathTurnSeconds, kDeathTurnAngle),
                                                engine::RotateTo::create(kDeathFallSeconds, kDeathFallAngle),
                                                engine::CallFunc::create([this]() { showDeadImage(); }),
                                                engine::DelayTime::create(kDeathWaitSeconds),
                                                engine::CallFunc::create([this]() { notifyGameOver(); })}));
    return true;
}

void PlayerObject::notifyGameOver() {
    if (delegate) {
        delegate->showGameOver();
    }
}

void PlayerObject::saveStageFeedback() {
    TemporaryItemController::deleteAll();
    // Level and experience go in as running totals that started from the saved values, while the
    // gold is only what this stage has brought.
    UserDataController::updateStageFeedbackUpdate(level, currentExp, stageMoney);
    // Each save credits only the gold found since the previous one, so a continue's second save
    // does not count the first part of the run again.
    stageMoney = 0;
    GameCenterUploader::updateLeaderboardLevel();
}

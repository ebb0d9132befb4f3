#pragma once

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "game/app/AppConstant.h"
#include "game/data/ProtectorController.h"
#include "game/data/UserDataController.h"
#include "game/stage/actors/ArtsObject.h"
#include "game/stage/actors/MoveType.h"
#include "game/stage/actors/PlayerObjectDelegate.h"
#include "game/stage/actors/PlayerStatus.h"
#include "game/stage/actors/TrapData.h"
#include "game/stage/actors/TrapType.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Animation;
class FiniteTimeAction;
class RepeatForever;
} // namespace engine

/// The heroine of a stage: one node holding her picture, her pet, the dust she kicks up, the heart
/// mark of a small heal and her weapon, the stats she takes from the player record and the worn
/// weapon and armour, and the flags the stage's tile and skill tests need.
///
/// She has no per-frame update of her own: her callers (the stage, the preparation preview, the map
/// viewers, the credits) run her operations every frame; everything else she does runs as the
/// engine's timed actions (seconds) and one-shot call-backs. Counters (stun, tumble) are frames.
/// Positions are points in her parent's space (the map); the picture sizes used for her hops and
/// hit box are her picture's unscaled content size.
///
/// Ownership: the node tree owns her and her pictures; she owns her weapon and her floor timers;
/// the delegate is not owned. Her sheet leaves the caches when the last heroine using it goes.
/// Main thread only.
class PlayerObject : public engine::Node {
public:
    /// A heroine set up from the player record. `sceneType` 1 (the preparation screen) doubles
    /// every scale. The two ints are unused. Autoreleased: the creator keeps an owning handle.
    static PlayerObject* create(AppConstant::DisplaySceneType sceneType, int unused1, int unused2, bool flipX,
                                engine::Vec2 position, bool showPet, bool showDust);
    /// The same with pet and dust shown.
    static PlayerObject* create(AppConstant::DisplaySceneType sceneType, int unused1, int unused2, bool flipX,
                                engine::Vec2 position);

    /// Reads the record, the weapon and the armour and builds her pictures.
    virtual bool setup(AppConstant::DisplaySceneType sceneType, bool flipX, engine::Vec2 position,
                       bool showPet, bool showDust);

    /// Loads the sheet "<name>.plist" (once) and returns its frames "<name>_0<i>.png", i < frames, at
    /// 0.1 s a frame, forever. The first frame becomes `dustFrame`.
    engine::RepeatForever* makeRepeatForeverAnime(const std::string& name, int frames);
    /// The same frames played `count` times, then the heart mark hides itself.
    engine::FiniteTimeAction* makeRepeatAnime(const std::string& name, int frames, int count);

    // ---- looks -------------------------------------------------------------------------------
    /// The damage pose without a change of state.
    void setDamageImage();
    void markOn();
    void markOff();

    // ---- motion (steps in points per frame) ---------------------------------------------------
    /// One step in a direction; 2 and 4 also put pet, dust and mark behind her.
    float getAddMove(MoveType move);
    void resetAddMoveX();
    /// This frame's horizontal step; `slow` while the screen is held.
    float getAddMoveX(bool slow);
    /// This frame's falling step (negative).
    float getAddMoveY();
    /// True when she faces left (her picture mirrored).
    bool getFlippedX() const;
    /// Enters running; false when the stop skill is on or she already runs.
    bool startMoveAction();
    void setSheepAction(float petY, float dustY, float markY);
    void sheepSetPosition(bool below);
    void dustOn();
    void dustOff();
    /// Turns her round; callers follow with `resetAddMoveX`.
    void hitWall();
    /// Toggles the stop skill.
    void setStopMove();
    bool startFallAction();
    bool startTumbleAction(bool walkway, PlayerStatus tumbleStatus, MoveType move, bool flipX, bool flipY);
    /// One frame of the knock-back tumble.
    void tumbleAnimation();
    bool isTumble() const;
    /// Starts the walkway-ignoring skill; true when it was not running. Always runs her again.
    bool isSkillIgnoreMovingWalkway();
    /// Warps to `exitPoint` (map points); the stage layer (her parent's parent) moves by `shift`.
    void startWarp(engine::Vec2 exitPoint, engine::Vec2 shift);
    bool isWarp() const;
    /// True unless she falls, warps or stands.
    bool isWarpNextPosition() const;
    /// The goal walk-off; `callback` runs once, 1.25 s later.
    void startGoalAction(std::function<void()> callback);
    bool diveWaterfall(bool on);
    /// The credits' costume change (2.5 s until the new sheet shows).
    void changeEndingCostume();
    /// The dead pose at once (the preview's), with no sequence and no delegate call.
    void startDeadAction();
    /// For a continue: out of the dead state, standing in the stand pose with her weapon shown.
    /// The stop flag, hit points and everything else stay as they are.
    void reviveStanding();

    // ---- combat and the run ------------------------------------------------------------------
    /// Enters the attack against an enemy at x; -1 keeps the stored x.
    void startAttackAction(float enemyX);
    /// One frame of attack or stun; true on the frame her blow lands.
    bool attackAnimation();
    bool isAttack() const;
    /// Takes a monster's blow (`byShot` false) or shot; returns her hit points afterwards.
    int startHitAction(int attack, int hitRate, int damageMinRate, int damageMaxRate, int monsterAttribute,
                       bool byShot);
    void damageEffect();
    int getAttribute() const { return attribute; }
    int getSpecific() const { return specific; }
    float getSpecificUp() const { return specificUp; }
    bool isCriticalHit() const;
    bool isDeathHit() const;
    /// Adds experience; true when she levelled up.
    bool addExp(int exp);
    void startLevelUp();
    void addMoney(int money);
    void walkAddMoney();
    void walkCure();
    /// The big heal, once per heal flag.
    void heal();
    /// The small heal of the heart mark (a tenth of the maximum).
    void littleheal();
    bool multPower(int key, float rate);
    void resetPower(int key);
    void calPower();
    bool setInvincible();
    void resetInvincible();
    void invincibleBlink();
    /// One frame on a damage floor of `trapType`; true when her hit points changed.
    bool isTrapDamage(TrapType trapType);
    void addDoorKey();
    void removeDoorKey();
    bool isDoorKey() const;
    void drown();
    /// True when dead; at 0 hit points starts the death sequence.
    bool isDead();
    void showDeadImage();
    void notifyGameOver();
    /// Saves level, experience and the gold gained since the last save.
    void saveStageFeedback();

    // ---- accessors -----------------------------------------------------------------------------
    virtual PlayerObjectDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(PlayerObjectDelegate* value) { delegate = value; }
    virtual engine::Sprite* getSprite() const { return sprite; }
    virtual void setSprite(engine::Sprite* value) { sprite = value; }
    virtual engine::Sprite* getSheep() const { return sheep; }
    virtual void setSheep(engine::Sprite* value) { sheep = value; }
    virtual engine::Sprite* getDust() const { return dust; }
    virtual void setDust(engine::Sprite* value) { dust = value; }
    virtual engine::Sprite* getMark() const { return mark; }
    virtual void setMark(engine::Sprite* value) { mark = value; }
    virtual int getMaxHp() const { return maxHp; }
    virtual void setMaxHp(int value) { maxHp = value; }
    virtual int getHp() const { return hp; }
    virtual void setHp(int value) { hp = value; }
    virtual int getLevel() const { return level; }
    virtual int getPower() const { return power; }
    virtual int getDefense() const { return defense; }
    virtual float getSpeed() const { return speed; }
    virtual int getHitRate() const { return hitRate; }
    virtual int getDamageMinRate() const { return damageMinRate; }
    virtual int getDamageMaxRate() const { return damageMaxRate; }
    virtual int getArtsId() const { return artsId; }
    virtual std::string getArtsName() const { return artsName; }
    virtual int getProtectorId() const { return protectorId; }
    virtual std::string getProtectorName() const { return protectorName; }
    virtual int getLeftSkillId() const { return leftSkillId; }
    virtual void setLeftSkillId(int value) { leftSkillId = value; }
    virtual int getRightSkillId() const { return rightSkillId; }
    virtual void setRightSkillId(int value) { rightSkillId = value; }
    virtual int getCenterSkillId() const { return centerSkillId; }
    virtual void setCenterSkillId(int value) { centerSkillId = value; }
    virtual int getCurrentExp() const { return currentExp; }
    virtual void setCurrentExp(int value) { currentExp = value; }
    virtual int getNextExp() const { return nextExp; }
    virtual void setNextExp(int value) { nextExp = value; }
    virtual int getStepUpCount() const { return stepUpCount; }
    virtual void setStepUpCount(int value) { stepUpCount = value; }
    virtual bool getIsIgnoreStepUp() const { return isIgnoreStepUp; }
    virtual void setIsIgnoreStepUp(bool value) { isIgnoreStepUp = value; }
    virtual float getIgnoreStepUpPosY() const { return ignoreStepUpPosY; }
    virtual void setIgnoreStepUpPosY(float value) { ignoreStepUpPosY = value; }
    virtual engine::Vec2 getAddMovePos() const { return addMovePos; }
    virtual void setAddMovePos(engine::Vec2 value) { addMovePos = value; }
    virtual bool getIsFootCoating() const { return isFootCoating; }
    virtual void setIsFootCoating(bool value) { isFootCoating = value; }
    virtual bool getIsWater() const { return isWater; }
    virtual void setIsWater(bool value) { isWater = value; }
    virtual bool getIsWaterfall() const { return isWaterfall; }
    virtual void setIsWaterfall(bool value) { isWaterfall = value; }
    virtual float getEnemyPosX() const { return enemyPosX; }
    virtual void setEnemyPosX(float value) { enemyPosX = value; }
    virtual bool getIsOverWater() const { return isOverWater; }
    virtual void setIsOverWater(bool value) { isOverWater = value; }
    virtual bool getIsIgnoreWaterfall() const { return isIgnoreWaterfall; }
    virtual void setIsIgnoreWaterfall(bool value) { isIgnoreWaterfall = value; }
    virtual bool getIsIgnoreWater() const { return isIgnoreWater; }
    virtual void setIsIgnoreWater(bool value) { isIgnoreWater = value; }
    virtual bool getIsIgnorePoison() const { return isIgnorePoison; }
    virtual void setIsIgnorePoison(bool value) { isIgnorePoison = value; }
    virtual int getWarpIndex() const { return warpIndex; }
    virtual void setWarpIndex(int value) { warpIndex = value; }
    virtual bool getIsIgnoreWarp() const { return isIgnoreWarp; }
    virtual void setIsIgnoreWarp(bool value) { isIgnoreWarp = value; }
    virtual int getIgnoreWarpId() const { return ignoreWarpId; }
    virtual void setIgnoreWarpId(int value) { ignoreWarpId = value; }
    virtual int getMovingWalkwayType() const { return movingWalkwayType; }
    virtual bool getIsIgnoreMovingWalkway() const { return isIgnoreMovingWalkway; }
    virtual void setIsIgnoreMovingWalkway(bool value) { isIgnoreMovingWalkway = value; }
    virtual bool getIsHeal() const { return isHeal; }
    virtual void setIsHeal(bool value) { isHeal = value; }
    virtual float getfplayspeed() const { return fplayspeed; }
    virtual void setfplayspeed(float value) { fplayspeed = value; }
    virtual bool getIsStop() const { return isStop; }
    virtual void setIsStop(bool value) { isStop = value; }

    // ---- read-only views for the stage's dump and the tests ------------------------------------
    int getStatus() const { return status; }
    ArtsObject* getArts() const { return arts.get(); }
    const std::string& getSheetName() const { return sheetName; }
    int getStageMoney() const { return stageMoney; }
    int getLevelBonus() const { return levelBonus; }
    int getDoorKeyCount() const { return static_cast<int>(doorKeys.size()); }
    bool getIsInvincible() const { return isInvincible; }
    float getAddMoveXValue() const { return addMoveX; }
    float getAddMoveYValue() const { return addMoveY; }
    int getTumbleCount() const { return tumbleCount; }
    int getStunCount() const { return stunCount; }
    float getSpecificDefUp() const { return specificDefUp; }
    int getWalkHealing() const { return walkHealing; }
    int getWalkMoney() const { return walkMoney; }
    int getEvadeRate() const { return evadeRate; }
    int getProtectorAttribute() const { return protectorAttribute; }
    int getCriticalHitRate() const { return criticalHitRate; }

    /// Tag of the invincibility blink on her picture.
    static constexpr int kInvincibleBlinkTag = 555;
    /// Depth of the floating numbers on her parent.
    static constexpr int kHpObjectDepth = 68;
    /// Frames of a knock-back tumble and of a stun.
    static constexpr int kTumbleFrames = 120;
    static constexpr int kStunFrames = 20;

    /// How many living heroines use the sheet `sheetName` (0 when none).
    static int sheetUsers(const std::string& sheetName);

protected:
    PlayerObject() = default;
    ~PlayerObject() override;

private:
    // Setup phases.
    void resetState(bool showPet, bool showDust);
    void createPictures(float lookFactor, bool flipX, const ProtectorData& armour);
    void copyGear(const ProtectorData& armour);
    void copyGrowth();

    // Looks.
    /// Shows "<sheet>_<pose>.png" ("_2" for the second look), nearest-neighbour.
    void showPose(const char* pose);
    /// Her picture at the node's origin, white, rotation 0, visible.
    void resetPicture();
    void setNearest(engine::Sprite* picture) const;
    /// Loads the sheet "<name>.plist" once and returns its frames "<name>_0<i>.png" that exist.
    std::vector<engine::SpriteFrame*> loadAnimeFrames(const std::string& name, int frames);
    void placeCompanions(float petY, float dustY, float markY);
    float behindSign() const;
    void flashRed();
    /// The number (or "Miss") that jumps out of her on her parent; skipped without a parent.
    void showFloatingNumber(const std::string& value, bool miss, float attributeRate);
    void removeLevelUpLetter(engine::Node* letter);

    // Sheets shared between heroines.
    void takeSheet(const std::string& name);
    void giveBackSheet(const std::string& name);

    // Warp phases.
    void moveToWarpExit(engine::Vec2 exitPoint, engine::Vec2 shift);
    void finishWarp();
    engine::Node* stageLayer() const;
    void showArtsAfterWarp();

    // Costume change phases.
    void blinkBeforeCostumeChange();
    void swapToEndingCostume();

    float pictureWidth() const;
    float pictureHeight() const;

    PlayerObjectDelegate* delegate = nullptr;
    engine::Sprite* sprite = nullptr;
    engine::Sprite* sheep = nullptr;
    engine::Sprite* dust = nullptr;
    engine::Sprite* mark = nullptr;
    int maxHp = 0;
    int hp = 0;
    int level = 0;
    int power = 0;
    int defense = 0;
    float speed = 0.0f;
    int hitRate = 0;
    int damageMinRate = 0;
    int damageMaxRate = 0;
    int artsId = 0;
    std::string artsName;
    int protectorId = 0;
    std::string protectorName;
    int leftSkillId = -1;
    int rightSkillId = -1;
    int centerSkillId = -1;
    int currentExp = 0;
    int nextExp = 0;
    int stepUpCount = 0;
    bool isIgnoreStepUp = false;
    float ignoreStepUpPosY = -1.0f;
    engine::Vec2 addMovePos;
    bool isFootCoating = false;
    bool isWater = false;
    bool isWaterfall = false;
    float enemyPosX = 0.0f;
    bool isOverWater = false;
    bool isIgnoreWaterfall = false;
    bool isIgnoreWater = false;
    bool isIgnorePoison = false;
    int warpIndex = -1;
    bool isIgnoreWarp = false;
    int ignoreWarpId = -1;
    int movingWalkwayType = -1;
    bool isIgnoreMovingWalkway = false;
    bool isHeal = false;
    float fplayspeed = 1.0f;
    bool isStop = false;

    int status = PLAYER_STATUS_STOP;
    UserData userData;
    engine::RefPtr<ArtsObject> arts;
    std::string sheetName;
    int stunCount = 0;
    int stunFrames = kStunFrames;
    int tumbleCount = 0;
    /// Gold gained since the last save of the run.
    int stageMoney = 0;
    std::map<int, float> powerRates;
    std::map<TrapType, engine::RefPtr<TrapData>> trapTimers;
    float addMoveX = 0.0f;
    std::vector<int> doorKeys;
    int evadeRate = 0;
    int protectorAttribute = 0;
    int waterfallSoundId = -1;
    int walkwaySoundId = -1;
    float addMoveY = 10.0f;
    bool isInvincible = false;
    int attribute = 0;
    int specific = 0;
    float specificUp = 1.0f;
    float specificDefUp = 1.0f;
    int criticalHitRate = 0;
    int walkHealing = 0;
    int walkMoney = 0;
    int levelBonus = 0;
    bool isShowPet = false;
    bool isShowDust = false;
    engine::RefPtr<engine::SpriteFrame> dustFrame;
    int waterDivisor = 2;
    float waterfallRate = 1.5f;
    float petDistance = 50.0f;
    float dustDistance = 100.0f;
    float markHeight = 50.0f;
};

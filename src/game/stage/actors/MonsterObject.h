#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/data/MonsterController.h"
#include "game/stage/actors/MonsterMoveType.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
} // namespace engine

class CountObject;
class HpObject;
class SimpleGaugeObject;

/// One monster of a stage: its catalogue row scaled to the world, its picture (a still or an idle
/// animation), the steps of its patrol or approach, the battle cycle counted in play frames, the blows
/// it takes and its death. No per-frame update of its own: the stage calls its steps and its `attack`
/// once per play frame; animations are timed actions in seconds. The node stays at the map's origin
/// and its picture, a child, stands on the map. Main thread only.
class MonsterObject : public engine::Node {
public:
    /// Frames of the strike, counting the frame the blow lands on.
    static constexpr int kStrikeFrames = 20;
    /// Frames of the wind-up before the strike.
    static constexpr int kWindUpFrames = 10;
    /// Draw order, on the monster's parent, of its HP bar, its floating numbers and its countdown.
    static constexpr int kHpGaugeDepth = 67;
    static constexpr int kHpNumberDepth = 68;
    static constexpr int kCountDepth = 69;

    /// The monster of `monsterId` with hit points, power, finisher power and defence times
    /// `powerRate` and experience and gold times `rewardRate`. `kind` "Boss" or "BigBoss" makes a
    /// boss; the picture stands with its left edge at `position` (map points), facing left when
    /// `mirrored`. An id without a row gives a monster dead from creation (logged). Autoreleased: the
    /// caller adds it to the map and keeps it in its list.
    static MonsterObject* create(float powerRate, float rewardRate, const std::string& kind, int monsterId,
                                 engine::Vec2 position, bool mirrored);
    void setup(float powerRate, float rewardRate, const std::string& kind, int monsterId,
               engine::Vec2 position, bool mirrored);

    // ---- walking (points per play frame) ----------------------------------------------------
    /// The patrol step of this frame (slow while the player holds the screen); turns the monster when
    /// `turn` is asked or its patrol has gone past its distance.
    float getAddMoveX(bool slow, bool turn);
    /// The approach step of this frame toward `direction`, facing it.
    float getAddMoveApproach(bool slow, MonsterMoveType direction);
    /// Puts the picture at `movePos` and counts the distance walked since the last turn.
    void setMonsterMove(bool turned);

    // ---- tests ------------------------------------------------------------------------------
    /// Alive and the picture's box meets `rect` (touching edges count), in the map's space.
    bool isCollision(const engine::Rect& rect) const;
    bool isDead() const { return currentHp < 1; }

    // ---- battle -----------------------------------------------------------------------------
    /// Enters the battle with the heroine standing at x `playerX` (only her x changes on a second
    /// call): the HP bar and the countdown appear on the monster's parent.
    void startAttackAction(float playerX);
    /// One play frame of the battle cycle; true on the frame the monster's blow lands.
    bool attack();
    /// Takes one blow of the heroine's weapon; the floating number goes on `layer`. True when the
    /// monster is dead afterwards.
    bool hit(engine::Node* layer, int power, int hitRate, int damageMinRate, int damageMaxRate, int attribute,
             int specific, float specificUp, bool critical, bool deathBlow);
    /// A short red flash of the picture (0.2 s).
    void damageEffect();
    /// The death animation, ending with the picture removed (1.3 s, a boss 1.5 s); the node stays.
    void startDeadAction();

    // ---- values -----------------------------------------------------------------------------
    bool getFlippedX() const;
    int getExp() const { return monsterData.exp; }
    int getMoney() const { return monsterData.money; }
    int getAttackPoint() const { return monsterData.power; }
    int getMonsterId() const { return monsterData.id; }
    int getAttribute() const { return monsterData.attribute; }
    int getSpecialAttack() const { return monsterData.finisherPower; }
    int getMoveType() const { return monsterData.moveType; }
    int getBulletType() const { return monsterData.bulletType; }
    float getBulletInterval() const { return monsterData.bulletInterval; }
    float getBulletSpeed() const { return monsterData.bulletSpeed; }

    virtual engine::Sprite* getSprite() const { return sprite; }
    virtual void setSprite(engine::Sprite* value) { sprite = value; }
    /// A list of floating numbers kept for the owner; the monster neither fills nor reads it.
    virtual std::vector<engine::RefPtr<HpObject>>* getHpObjects() const { return hpObjects; }
    virtual void setHpObjects(std::vector<engine::RefPtr<HpObject>>* value) { hpObjects = value; }
    virtual bool getIsBoss() const { return isBoss; }
    virtual void setIsBoss(bool value) { isBoss = value; }
    virtual float getPlayerPosX() const { return playerPosX; }
    virtual void setPlayerPosX(float value) { playerPosX = value; }
    /// Stage time in seconds of the last shot, kept by the stage.
    virtual float getLastBulletTime() const { return lastBulletTime; }
    virtual void setLastBulletTime(float value) { lastBulletTime = value; }
    virtual int getHitRate() const { return hitRate; }
    virtual int getDamageMinRate() const { return damageMinRate; }
    virtual int getDamageMaxRate() const { return damageMaxRate; }
    /// The play-speed factor of the patrol, the approach and the shots: 1.0, or 0.65 at slow speed.
    virtual float getfplayspeed() const { return fplayspeed; }
    virtual void setfplayspeed(float value) { fplayspeed = value; }

    bool getIsBigBoss() const { return isBigBoss; }
    /// The scaled catalogue row.
    const MonsterData& getMonsterData() const { return monsterData; }
    int getCurrentHp() const { return currentHp; }
    /// 0 not in battle, 1 strike, 2 wait, 3 wind-up.
    int getAttackState() const { return attackState; }
    SimpleGaugeObject* getHpGauge() const { return hpGauge.get(); }
    CountObject* getCountObject() const { return countObject.get(); }

    /// Read by the stage's battle steps; nothing sets it (the finisher is display only).
    bool isSpecialAttack = false;
    /// Where the picture is to stand this frame (map points), advanced by the stage.
    engine::Vec2 movePos;
    /// The tile of `movePos`, written by the stage.
    engine::Vec2 tilePos;

protected:
    MonsterObject() = default;

private:
    void scaleRow(float powerRate, float rewardRate);
    void makePicture(engine::Vec2 position, bool mirrored, bool hasRow);
    /// The name of a pose's frame: "<file_name>_<pose>.png".
    std::string poseFrame(const char* pose) const;
    bool isFacingAwayFromPlayer() const;
    void attackWait();
    void attackWindUp();
    bool attackStrike();
    void showHpNumber(engine::Node* layer, const std::string& text, bool missed, bool specific,
                      float attributeRate, bool critical, bool deathBlow);
    void startBossDeadAction();

    bool isBigBoss = false;
    engine::Sprite* sprite = nullptr; ///< a child; the tree owns it
    std::vector<engine::RefPtr<HpObject>>* hpObjects = nullptr;
    bool isBoss = false;
    float playerPosX = 0.0f;
    float lastBulletTime = 0.0f;
    int hitRate = 0;
    int damageMinRate = 0;
    int damageMaxRate = 0;
    float fplayspeed = 1.0f;
    int strikeFrames = kStrikeFrames;
    int windUpFrames = kWindUpFrames;
    int currentHp = 0;
    MonsterData monsterData;
    int attackState = 0;
    int attackCount = 0;
    engine::Size spriteSize;
    engine::Vec2 lungeOrigin;
    float lungeStep = 0.0f;
    float lastMoveX = 0.0f;
    float patrolDistance = 0.0f;
    engine::RefPtr<SimpleGaugeObject> hpGauge;
    engine::RefPtr<CountObject> countObject;
};

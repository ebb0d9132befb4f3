#pragma once

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "game/data/ArtsController.h"
#include "game/stage/actors/HoldStyle.h"

#include <string>

/// The heroine's weapon: its picture, drawn behind her body, the two holds, and the frame-counted
/// swing that tells her on which frame a blow lands and when the enemy has got behind her. It also
/// carries the weapon's catalogue row, from which she copies her attack values.
///
/// The node itself is never put in a scene; only its picture is (the heroine adds it to her body
/// sprite at depth -1). Angles are degrees, clockwise positive; the swing counts frames (one `attack`
/// call per frame of battle). Main thread only.
class ArtsObject : public engine::Node {
public:
    /// The weapon of catalogue row `artsId`, its picture mirrored when `flipped`. Autoreleased: the
    /// heroine keeps it with an owning handle. A missing row gives the row's defaults (logged).
    static ArtsObject* create(int artsId, bool flipped);

    /// Reads the row, makes the picture and applies the moving hold at the class's angle.
    virtual bool setup(int artsId, bool flipped);

    /// Puts the picture into a hold: the grip point at once, the angle and place through an instant
    /// action (it arrives at the next action phase).
    void holdStype(HoldStyle style);
    /// Stops the picture's actions and applies the moving hold; the swing phase is left as it is.
    void startMoveAction();
    /// Stops the picture's actions, applies the fighting hold and restarts the cool-down.
    void startAttackAction();
    /// One frame of the swing: 0 nothing to report, 1 the blow lands on this frame, 2 the enemy is
    /// behind her. `slow` is 3.0 in water, else 1.0; `facingLeft` is her picture's mirror flag.
    int attack(float slow, bool facingLeft, float playerX, float enemyX);
    /// Turns the picture by one frame's step of the current phase (used by `attack`).
    void attackAnimation();

    // The copied catalogue row.
    /// The total power: the row's power with the owned plus and power level merged in.
    int getPower() const { return artsData.totalPower; }
    std::string getArtsName() const { return artsData.name; }
    int getHitRate() const { return artsData.hitRate; }
    int getDamageMinRate() const { return artsData.damageMinRate; }
    int getDamageMaxRate() const { return artsData.damageMaxRate; }
    int getAttribute() const { return artsData.attribute; }
    int getSpecific() const { return artsData.specific; }
    int getCriticalhitRate() const { return artsData.criticalhitRate; }
    int getDeathHit() const { return artsData.deathHit; }
    float getSpecificUp() const { return artsData.specificUp; }

    virtual engine::Sprite* getSprite() const { return sprite.get(); }
    virtual void setSprite(engine::Sprite* value) { sprite = value; }
    virtual int getMaxAttackInterval() const { return maxAttackInterval; }
    virtual void setMaxAttackInterval(int value) { maxAttackInterval = value; }
    virtual int getMaxCoolTime() const { return maxCoolTime; }
    virtual void setMaxCoolTime(int value) { maxCoolTime = value; }

    // For the heroine's tests and the stage's dump: where the swing stands.
    int getAttackPhase() const { return attackPhase; }
    float getMoveAngle() const { return moveAngle; }
    float getAttackAngle() const { return attackAngle; }
    float getSwingAngle() const { return swingAngle; }

    /// Swing phases.
    static constexpr int kPhaseNone = 0;
    static constexpr int kPhaseStroke = 1;
    static constexpr int kPhaseReturn = 2;
    static constexpr int kPhaseCoolDown = 3;
    /// Frames of the cool-down between blows.
    static constexpr int kCoolTimeFrames = 5;

protected:
    ArtsObject() = default;

private:
    /// The angles of the row's weapon class.
    void setAngles(int artsClass);
    /// The angle, grip point and place of a hold for the picture's present mirror flag.
    float holdAngle(HoldStyle style) const;
    engine::Vec2 holdPlace(HoldStyle style) const;
    engine::Vec2 gripPoint() const;
    /// The cool-down frame that has counted down: turn (2) when the enemy is behind, else the stroke.
    int endCoolDown(bool facingLeft, float playerX, float enemyX);

    /// The picture, held for the weapon's life (the heroine's body sprite holds it too).
    engine::RefPtr<engine::Sprite> sprite;
    int maxAttackInterval = 0;
    int maxCoolTime = 0;
    int attackPhase = kPhaseNone;
    int phaseCount = 0;
    int stepDivisor = 0;
    ArtsData artsData;
    float moveAngle = 0.0f;
    float attackAngle = 0.0f;
    float swingAngle = 0.0f;
};

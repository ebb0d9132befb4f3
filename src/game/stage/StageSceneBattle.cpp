// Battle and shots: the monsters' steps and turns, her blows and theirs, kills, and every shot in
// flight against shots, monsters, the heroine, walls, doors and waterfalls.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/stage/StageMapDepth.h"
#include "game/stage/StageScene.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/Bullet.h"
#include "game/stage/actors/DoorObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/PlayerObject.h"

#include <cmath>

namespace {

// Moves the monsters and settles every blow and shot of a frame on state shared with the rest of
// the stage. A monster's step goes into its movePos and tilePos first, and the turn check reads
// both. Blows and her shots end in the monster's hit(), and a kill goes through one shared reward
// routine. New shots join one of two lists, and the collision pass breaks them in place. Nothing
// here takes an entry out of the monster or shot lists, so stored indices keep their meaning and
// spent shots are skipped by state.
constexpr const char* kTag = "stage";
/// Shots made while the screen is held fly at this share of their speed.
constexpr float kHeldShotFactor = 0.5f;
// The approach step's sides.
constexpr int kApproachRight = 2;
constexpr int kApproachLeft = 4;
constexpr int kLoadFile = 0;

} // namespace

// ---- monsters on the move ----------------------------------------------------------------------

void StageScene::monsterMoveSet() {
    // Only the planned x in movePos changes here; y is left alone. Dead monsters and move type 0
    // keep both their position and their tile.
    for (const auto& entry : monsters_) {
        MonsterObject& monster = *entry;
        if (monster.isDead() || monster.getMoveType() == 0) {
            continue;
        }
        if (monster.getMoveType() == 1) {
            monster.movePos.x += monster.getAddMoveX(touching_, false);
        } else if (monster.getMoveType() == 2) {
            // Both heights are cut to whole points before comparing. With a 65-point sprite, half
            // is 32: a gap of 32.9 becomes 32 and the monster approaches, while a gap of 33 makes
            // it take the plain step of type 1.
            int half = static_cast<int>(player_->getSprite()->getContentSize().height / 2.0f);
            int dy = static_cast<int>(std::fabs(player_->getPositionY() - monster.movePos.y));
            if (half < dy) {
                monster.movePos.x += monster.getAddMoveX(touching_, false);
            } else {
                // An equal x counts as the left side.
                int side = player_->getPositionX() > monster.movePos.x ? kApproachRight : kApproachLeft;
                monster.movePos.x +=
                    monster.getAddMoveApproach(touching_, static_cast<MonsterMoveType>(side));
            }
        }
        // The tile must be renewed after each step, because judgeReverse tests doors by movePos
        // but walls, water and road by tilePos.
        monster.tilePos = convertToTilePosition(monster.movePos);
    }
}

// Answers whether the planned spot is barred to the monster, and changes nothing itself. Doors,
// solid tiles and waterfalls bar it outright; after those, the spot still needs something to carry
// the monster.
bool StageScene::judgeReverse(MonsterObject& monster) {
    // Locked doors never open for monsters.
    for (const auto& door : doors_) {
        if (door->isCollision(monster.movePos, false) == 1) {
            return true;
        }
    }
    if (hasTile(collisionLayer_, monster.tilePos)) {
        return true;
    }
    bool water = false;
    if (waterMap_) {
        uint32_t gid = gidAbove(overTrapLayer_, monster.tilePos);
        if (gid != 0) {
            water = true;
            if (isWaterfall(gid)) {
                return true;
            }
        }
    }
    // Either a road tile or plain water will do. On a map without water the flag stays false, so a
    // missing road tile alone gives true, which keeps walkers from stepping off an edge.
    return !(hasTile(roadLayer_, monster.tilePos) || water);
}

// ---- the battle --------------------------------------------------------------------------------

void StageScene::attackArts() {
    // The negative test has to come before the cast, since a negative index would turn into a huge
    // unsigned one. Her blow is also dropped while specialStrike_ is set by the monster's latest
    // attack.
    if (battleMonsterIndex_ < 0 || static_cast<size_t>(battleMonsterIndex_) >= monsters_.size() ||
        specialStrike_) {
        return;
    }
    MonsterObject& monster = *monsters_[static_cast<size_t>(battleMonsterIndex_)];
    if (monster.isDead()) {
        return;
    }
    bool killed = monster.hit(this, player_->getPower(), player_->getHitRate(), player_->getDamageMinRate(),
                              player_->getDamageMaxRate(), player_->getAttribute(), player_->getSpecific(),
                              player_->getSpecificUp(), player_->isCriticalHit(), player_->isDeathHit());
    // Releasing her is kept apart from killMonster because a shot can also kill a monster she is
    // not fighting.
    if (killed) {
        killMonster(monster);
        releaseFromBattle();
    }
}

void StageScene::releaseFromBattle() {
    if (player_->getIsStop()) {
        player_->setStopMove();
    }
    player_->startMoveAction();
}

// Pays out and announces one kill. The monster stays in monsters_, so battleMonsterIndex_ and the
// shooter index held by its flying shots still point at the right entries.
void StageScene::killMonster(MonsterObject& monster) {
    int exp = monster.getExp();
    int gold = monster.getMoney();
    monster.startDeadAction();
    playEffect("monster_dead.mp3");
    player_->addMoney(gold);
    // A true result is treated as a gained level, so the level and both HP values are redrawn only
    // then. The experience bar below is refreshed after every kill, using the level as it stands
    // after addExp.
    if (player_->addExp(exp)) {
        playEffect("level_up.mp3");
        systemLayer_->updateLevel(player_->getLevel());
        systemLayer_->updateHp(player_->getMaxHp(), player_->getHp());
    }
    systemLayer_->updateEx(player_->getNextExp(), player_->getCurrentExp(), player_->getLevel());
    // The three lists run in parallel: the first entries form the experience line, the second the
    // money line.
    systemLayer_->showMesWindow({kLoadFile, kLoadFile}, {"exp.png", "money.png"},
                                {engine::formatString("%d", exp), engine::formatString("%d", gold)});
}

void StageScene::attackEnemy() {
    if (battleMonsterIndex_ >= 0 && static_cast<size_t>(battleMonsterIndex_) < monsters_.size()) {
        attackEnemy(*monsters_[static_cast<size_t>(battleMonsterIndex_)]);
    }
}

// The flag is rewritten on every blow, so the next ordinary attack lifts the block on attackArts.
// A special attack shows her damage image and leaves her HP untouched here.
void StageScene::attackEnemy(MonsterObject& monster) {
    specialStrike_ = monster.isSpecialAttack;
    if (specialStrike_) {
        player_->setDamageImage();
        return;
    }
    // A close blow lands only when attack() agrees; the shot version has no such gate and passes
    // true as the last argument of startHitAction.
    if (monster.attack()) {
        int hp = player_->startHitAction(monster.getAttackPoint(), monster.getHitRate(),
                                         monster.getDamageMinRate(), monster.getDamageMaxRate(),
                                         monster.getAttribute(), false);
        systemLayer_->updateHp(player_->getMaxHp(), hp);
    }
}

// ---- shots -------------------------------------------------------------------------------------

bool StageScene::isFlying(const Bullet& bullet) const {
    // Having a parent matters as well as state 0: a shot that is off the map takes no part in any
    // collision, even though its list still holds it.
    return bullet.getState() == 0 && bullet.getParent() != nullptr;
}

// Treats the position as the centre of the picture: a 20 by 10 shot at (100, 50) gives a box from
// (90, 45) to (110, 55).
engine::Rect StageScene::bulletBox(const Bullet& bullet) {
    engine::Size size = bullet.getContentSize();
    engine::Vec2 p = bullet.getPosition();
    return {p.x - size.width / 2.0f, p.y - size.height / 2.0f, size.width, size.height};
}

// Walls and doors come first, so a shot that has entered one is spent before it can hit anybody.
// Shots that meet cancel out next, and only the survivors reach monsters or her.
void StageScene::collisionBullet() {
    EraseBullet(playerBullets_);
    EraseBullet(monsterBullets_);

    // Shot against shot: her shot's state is read once per outer step, so it breaks every monster
    // shot it overlaps.
    for (const auto& mine : playerBullets_) {
        if (!isFlying(*mine)) {
            continue;
        }
        engine::Rect box = bulletBox(*mine);
        for (const auto& theirs : monsterBullets_) {
            if (isFlying(*theirs) && box.intersectsRect(bulletBox(*theirs))) {
                mine->brokenBullet();
                theirs->brokenBullet();
            }
        }
    }

    // Her shots against monsters: a shot broken by one monster misses the next.
    for (size_t i = 0; i < monsters_.size(); ++i) {
        MonsterObject& monster = *monsters_[i];
        for (const auto& mine : playerBullets_) {
            if (!isFlying(*mine) || !monster.isCollision(bulletBox(*mine))) {
                continue;
            }
            monster.startAttackAction(player_->getPositionX());
            bool killed =
                monster.hit(this, player_->getPower(), player_->getHitRate(), player_->getDamageMinRate(),
                            player_->getDamageMaxRate(), player_->getAttribute(), player_->getSpecific(),
                            player_->getSpecificUp(), player_->isCriticalHit(), player_->isDeathHit());
            if (killed) {
                killMonster(monster);
                // She would otherwise go on swinging at a monster that is gone.
                if (static_cast<int>(i) == battleMonsterIndex_ && player_->isAttack()) {
                    releaseFromBattle();
                }
            }
            // The shot is used up by the contact, whether or not the monster died.
            mine->brokenBullet();
        }
    }

    // Monster shots against her: the shooter's values, not the battle monster's.
    for (const auto& theirs : monsterBullets_) {
        if (!isFlying(*theirs) || !nextHitBox_.intersectsRect(bulletBox(*theirs))) {
            continue;
        }
        int index = theirs->getIndex();
        // A shot whose index fits no monster does no damage but is still broken. A shooter that
        // has died meanwhile keeps its entry, so its values can still be read.
        if (index >= 0 && static_cast<size_t>(index) < monsters_.size()) {
            attackEnemyBullet(*monsters_[static_cast<size_t>(index)]);
        }
        theirs->brokenBullet();
    }
}

// Breaks shots without shrinking the list.
void StageScene::EraseBullet(std::vector<engine::RefPtr<Bullet>>& bullets) {
    for (const auto& bullet : bullets) {
        if (isFlying(*bullet) && judgeErase(*bullet)) {
            bullet->brokenBullet();
        }
    }
}

// Tests the centre point alone, so the edge of a shot may overlap a wall before it breaks.
bool StageScene::judgeErase(const Bullet& bullet) const {
    engine::Vec2 position = bullet.getPosition();
    for (const auto& door : doors_) {
        if (door->isCollision(position, false) == 1) {
            return true;
        }
    }
    engine::Vec2 tile = convertToTilePosition(position);
    if (hasTile(collisionLayer_, tile)) {
        return true;
    }
    // Waterfalls stop shots; plain water and open air do not.
    if (waterMap_) {
        uint32_t gid = gidAbove(overTrapLayer_, tile);
        return gid != 0 && isWaterfall(gid);
    }
    return false;
}

void StageScene::attackEnemyBullet(MonsterObject& monster) {
    specialStrike_ = monster.isSpecialAttack;
    if (specialStrike_) {
        player_->setDamageImage();
        return;
    }
    int hp =
        player_->startHitAction(monster.getAttackPoint(), monster.getHitRate(), monster.getDamageMinRate(),
                                monster.getDamageMaxRate(), monster.getAttribute(), true);
    systemLayer_->updateHp(player_->getMaxHp(), hp);
}

Bullet* StageScene::makeBullet(float speedFactor, float speed, bool toLeft, engine::Vec2 position,
                               const std::string& file) {
    // Holding the screen replaces the given factor instead of multiplying it: speed 200 with
    // factor 1.5 flies at 300, but at 100 while held. The choice is made once, when the shot is
    // created.
    float factor = touching_ ? kHeldShotFactor : speedFactor;
    Bullet* bullet = Bullet::create(toLeft, speed * factor, file);
    if (!bullet) {
        // insert() reports true only for a name not yet in the set, which limits the warning to
        // one per file.
        if (missingBulletFiles_.insert(file).second) {
            ENGINE_LOG_WARN(kTag, "shot picture %s cannot be loaded; such shots are not fired", file.c_str());
        }
        return nullptr;
    }
    // The shot has no parent yet, so it counts as flying only after the caller adds it to the map.
    bullet->setPosition(position);
    return bullet;
}

void StageScene::shootMonsterBullet(MonsterObject& monster, int index) {
    // The time moves on even when no shot comes of it, so a broken shooter does not retry every frame.
    monster.setLastBulletTime(elapsedPlayTime_);
    if (monster.getBulletSpeed() <= 0.0f) {
        return;
    }
    // The picture follows the monster id, so id 7 loads monster_bullet7.png. The shot starts at
    // movePos, the planned position.
    Bullet* bullet =
        makeBullet(monster.getfplayspeed(), monster.getBulletSpeed(), monster.getFlippedX(), monster.movePos,
                   engine::formatString("monster_bullet%d.png", monster.getMonsterId()));
    if (!bullet) {
        return;
    }
    // collisionBullet uses this index to find whose attack values apply when the shot reaches her.
    bullet->setIndex(index);
    stageMap_->addChild(bullet, StageMapDepth::kShot);
    monsterBullets_.emplace_back(bullet);
}

void StageScene::shootPlayerBullet() {
    // With a base speed of 1, the factor alone sets the pace. No index is stored, since hits by
    // her shots take their values from player_.
    Bullet* bullet = makeBullet(player_->getfplayspeed(), 1.0f, player_->getFlippedX(),
                                player_->getPosition(), "emote_heart_1.png");
    if (!bullet) {
        return;
    }
    stageMap_->addChild(bullet, StageMapDepth::kShot);
    playerBullets_.emplace_back(bullet);
}

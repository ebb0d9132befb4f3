// The play loop: the frame in order, the walk with its steps, walls, doors, goal and fall, and the
// end-of-frame step.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/stage/StageScene.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/Bullet.h"
#include "game/stage/actors/DoorObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/PlayerObject.h"

#include <cmath>

namespace {

/// A walking frame shows a dust puff every this many frames.
constexpr int kDustFrames = 6;
/// The armour's walking heal and gold come every this many walking frames.
constexpr int kWalkCureFrames = 60;
// A step is climbed in quarters of its height with two more frames after the first; in water in
// twelfths with six more.
constexpr float kStepDivisions = 4.0f;
constexpr int kStepFrames = 2;
constexpr float kWaterStepDivisions = 12.0f;
constexpr int kWaterStepFrames = 6;
/// After a climb she stands this far (times the content scale) under the top of the step tile.
constexpr float kStepTopInset = 0.05f;
/// The pet is brought back to her feet once it drifted this far up or down.
constexpr float kPetDrift = 10.0f;

} // namespace

// ---- tiles -------------------------------------------------------------------------------------

engine::Vec2 StageScene::convertToTilePosition(engine::Vec2 point) const {
    engine::TmxTileCoord tile = stageMap_->tileCoordForPosition(point);
    return {static_cast<float>(tile.column), static_cast<float>(tile.row)};
}

uint32_t StageScene::gidAt(const engine::TileLayerNode* layer, engine::Vec2 tile) const {
    return layer ? layer->getTileGIDAt(static_cast<int>(tile.x), static_cast<int>(tile.y)) : 0;
}

uint32_t StageScene::gidAbove(const engine::TileLayerNode* layer, engine::Vec2 tile) const {
    return gidAt(layer, {tile.x, tile.y - 1.0f});
}

int StageScene::tileType(uint32_t gid) const {
    return stageMap_->getPropertiesForGID(gid).getInt("type", 0);
}

bool StageScene::isWaterfall(uint32_t gid) const {
    return stageMap_->getPropertiesForGID(gid).getBool("waterfall_flag", false);
}

bool StageScene::fitsFacing(int type) const {
    return type == 0 ? player_->getFlippedX() : !player_->getFlippedX();
}

engine::Rect StageScene::tileRect(engine::Vec2 tile) const {
    return stageMap_->getTileRectAt(static_cast<int>(tile.x), static_cast<int>(tile.y));
}

// ---- the frame ---------------------------------------------------------------------------------

void StageScene::playFrame(float dt) {
    elapsedPlayTime_ += dt;
    if (playState_ != kStatePlaying) {
        return;
    }
    player_->invincibleBlink();

    // Skill buttons, left first.
    if (systemLayer_->isUseLeftSkill()) {
        useItem(1);
    }
    if (systemLayer_->isUseRightSkill()) {
        useItem(2);
    }
    if (systemLayer_->isUseCenterSkill()) {
        useItem(3);
    }
    systemLayer_->updateSkillDuration();
    if (player_->getIsHeal()) {
        player_->heal();
        systemLayer_->updateHp(player_->getMaxHp(), player_->getHp());
    }
    collisionBullet();

    // While she warps nothing else moves, not even the monsters or the message windows.
    if (player_->isWarp()) {
        return;
    }
    if (player_->isAttack()) {
        if (player_->attackAnimation()) {
            attackArts();
        }
        attackEnemy();
        collisionAfterEnd();
        return;
    }
    walk();
}

void StageScene::walk() {
    engine::Vec2 position = player_->getPosition();
    nextPosition_ = {position.x + player_->getAddMoveX(touching_), position.y};
    nextTile_ = convertToTilePosition(nextPosition_);
    engine::Size body = player_->getSprite()->getContentSize();
    nextHitBox_ = {nextPosition_.x - body.width / 2.0f, nextPosition_.y - body.height / 2.0f, body.width,
                   body.height};

    monsterMoveSet();
    if (warpJudge()) {
        collisionAfterEnd();
        return;
    }
    bool onWalkway = movingWalkwayJudge();
    bool alive = poisonJudge();
    if (onWalkway || !alive) {
        player_->dustOff();
        collisionAfterEnd();
        return;
    }
    if (encountJudge()) {
        collisionAfterEnd();
        return;
    }
    if (waterJudge()) {
        player_->dustOff();
        collisionAfterEnd();
        return;
    }
    keyJudge();
    boxJudge();
    boardJudge();
    tutorialJudge();
    if (stepsOneupJudge() || stepUpJudge()) {
        collisionAfterEnd();
        return;
    }
    if (wallJudge(doorJudge())) {
        collisionAfterEnd();
        return;
    }

    // Goal and road.
    if (hasTile(exitLayer_, nextTile_)) {
        exitDo();
    } else if ((!ignoreRoad_ && hasTile(roadLayer_, nextTile_)) || waterWalk_) {
        player_->startMoveAction();
        ++walkFrameCount_;
        ++dustFrameCount_;
        if (dustFrameCount_ >= kDustFrames) {
            player_->dustOn();
            dustFrameCount_ = 0;
        }
        if (walkFrameCount_ >= kWalkCureFrames) {
            player_->walkCure();
            systemLayer_->updateHp(player_->getMaxHp(), player_->getHp());
            player_->walkAddMoney();
            walkFrameCount_ = 0;
        }
    } else {
        fallDo();
    }
    collisionAfterEnd();
}

// ---- steps, walls, doors, fall -----------------------------------------------------------------

bool StageScene::stepsOneupJudge() {
    ignoreRoad_ = false;
    uint32_t ignoreGid = gidAt(ignoreLayer_, nextTile_);
    // An "Ignore" tile applies the other way round from a step.
    if (ignoreGid != 0 && !fitsFacing(tileType(ignoreGid))) {
        ignoreRoad_ = true;
    }
    engine::Vec2 above = {nextTile_.x, nextTile_.y - 1.0f};
    uint32_t step = gidAt(stepsLayer_, above);

    if (player_->getIsIgnoreStepUp()) {
        bool fits = step != 0 && fitsFacing(tileType(step));
        if (fits || ignoreRoad_) {
            if (hasTile(roadLayer_, nextTile_)) {
                player_->setIgnoreStepUpPosY(tileRect(nextTile_).origin.y);
                step = 0;
                ignoreRoad_ = false;
            }
        } else if (player_->getIgnoreStepUpPosY() != -1.0f) {
            // She passed a staircase and left it: the skill ends.
            player_->setIgnoreStepUpPosY(-1.0f);
            player_->setIsIgnoreStepUp(false);
            systemLayer_->removeSkillDuration(3);
        }
    }

    if (step != 0 && fitsFacing(tileType(step))) {
        engine::Rect tile = tileRect(above);
        float h = tile.size.height;
        bool water = player_->getIsWater();
        float divisions = water ? kWaterStepDivisions : kStepDivisions;
        nextPosition_.x = player_->getPositionX();
        if (nextPosition_.y > tile.origin.y - h) {
            nextPosition_.y = tile.origin.y + h / divisions;
        } else {
            nextPosition_.y += h / divisions;
        }
        player_->setStepUpCount(water ? kWaterStepFrames : kStepFrames);
        playEffect("stairs.mp3");
        player_->sheepSetPosition(true);
    }
    // A step of the other direction ends the checks too.
    return step != 0;
}

bool StageScene::stepUpJudge() {
    uint32_t step = gidAt(stepsLayer_, nextTile_);
    if (step == 0) {
        float petY = player_->getSheep()->getPositionY();
        if (petY >= kPetDrift || petY <= -kPetDrift) {
            player_->setSheepAction(0.0f, 0.0f, 0.0f);
        }
        return false;
    }
    bool fits = fitsFacing(tileType(step));
    if (fits) {
        engine::Rect tile = tileRect(nextTile_);
        float h = tile.size.height;
        if (player_->getStepUpCount() <= 0) {
            float csf = engine::Director::getInstance()->getContentScaleFactor();
            nextPosition_.y = tile.origin.y + h - kStepTopInset * csf;
            player_->startMoveAction();
        } else {
            float divisions = player_->getIsWater() ? kWaterStepDivisions : kStepDivisions;
            nextPosition_.x = player_->getPositionX();
            nextPosition_.y += h / divisions;
            player_->setStepUpCount(player_->getStepUpCount() - 1);
        }
    }
    return fits;
}

bool StageScene::doorJudge() {
    for (size_t i = 0; i < doors_.size(); ++i) {
        int answer = doors_[i]->isCollision(nextPosition_, player_->isDoorKey());
        if (answer == 0) {
            continue;
        }
        if (answer == 2) {
            doors_.erase(doors_.begin() + static_cast<long>(i));
            player_->removeDoorKey();
            systemLayer_->removeSkillDuration(-1);
            playEffect("door.mp3");
        }
        return answer == 1;
    }
    return false;
}

bool StageScene::wallJudge(bool blockedByDoor) {
    if (!hasTile(collisionLayer_, nextTile_) && !blockedByDoor) {
        return false;
    }
    player_->hitWall();
    player_->resetAddMoveX();
    playEffect("hit_wall.mp3");
    nextPosition_.x = player_->getPositionX() + player_->getAddMoveX(touching_);
    return true;
}

void StageScene::fallDo() {
    dustFrameCount_ = 0;
    nextPosition_.x = player_->getPositionX();
    nextPosition_.y += player_->getAddMoveY();
    player_->startFallAction();
    player_->sheepSetPosition(false);
}

// ---- the end of a frame --------------------------------------------------------------------------

void StageScene::collisionAfterEnd() {
    // The only place the walk moves her.
    if (!player_->isAttack() && !player_->getIsStop()) {
        engine::Vec2 shift = player_->getAddMovePos();
        if (shift.x != 0.0f || shift.y != 0.0f) {
            nextPosition_ = {nextPosition_.x + shift.x, nextPosition_.y + shift.y};
            player_->setAddMovePos({0.0f, 0.0f});
        }
        player_->setPosition(nextPosition_);
    }

    // Monsters other than the one she fights: turn, step, shoot.
    for (size_t i = 0; i < monsters_.size(); ++i) {
        MonsterObject& monster = *monsters_[i];
        if (monster.isDead() || static_cast<int>(i) == battleMonsterIndex_) {
            continue;
        }
        if (monster.getMoveType() != 0) {
            bool blocked = judgeReverse(monster);
            if (blocked) {
                monster.movePos.x += monster.getAddMoveX(touching_, true);
            }
            monster.setMonsterMove(blocked);
        }
        if (!monster.isDead() && monster.getBulletType() != 0 &&
            monster.getLastBulletTime() + monster.getBulletInterval() < elapsedPlayTime_) {
            shootMonsterBullet(monster, static_cast<int>(i));
        }
    }

    // Air, only where there is water and her armour does not keep it off.
    if (waterMap_ && !player_->getIsIgnoreWater() && systemLayer_->updateOxygenGauge(player_->getIsWater())) {
        player_->drown();
        systemLayer_->updateHp(player_->getMaxHp(), 0);
    }
    if (player_->isDead()) {
        playState_ = kStateDead;
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        playEffect("player_dead.mp3");
        systemLayer_->enablePauseButton();
    }
    systemLayer_->updateMesWindow();
}

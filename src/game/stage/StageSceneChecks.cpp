// The map-object checks of the walk: warps, walkways, poison floors, monsters met, water, keys,
// boxes, signboards and tutorial marks.
#include "engine/audio/AudioEngine.h"
#include "engine/core/TemplateFiller.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZStringUtils.h"
#include "game/data/ReadBoardsController.h"
#include "game/data/TutorialManageController.h"
#include "game/stage/StageScene.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/BoardObject.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/DoorKeyObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/MovingWalkwayObject.h"
#include "game/stage/actors/PlayerObject.h"
#include "game/stage/actors/TrapObject.h"
#include "game/stage/actors/TutorialObject.h"
#include "game/stage/actors/WarpObject.h"

#include <algorithm>

namespace {

// Walkway types and the heroine's states on them.
constexpr int kWalkwayUp = 1;
constexpr int kWalkwayRight = 2;
constexpr int kWalkwayDown = 3;
constexpr int kWalkwayLeft = 4;
// Rides borrow the tumble states: the plain one for left and right, the V one for up and down.
constexpr int kStatusRideSideways = PLAYER_STATUS_TUMBLE;
constexpr int kStatusRideUpDown = PLAYER_STATUS_TUMBLE_V;
// Where she stands on a walkway she has just stepped onto, in her picture's heights.
constexpr float kWalkwayFlipXOffset = 0.9f;
constexpr float kWalkwaySideOffset = 0.85f;

// Box kinds.
constexpr int kKindSkill = 0;
constexpr int kKindArts = 1;
constexpr int kKindProtector = 2;
constexpr int kKindMoney = 3;
constexpr int kKindOoparts = 4;
// Message window load types: a picture file, a frame of the loaded sheets.
constexpr int kLoadFile = 0;
constexpr int kLoadFrame = 1;

} // namespace

// Answers true only when a warp starts, and walk then skips the other checks of the frame. Only
// the first warp in the list that covers the point counts, because each branch after a hit leaves
// the loop. A warp with no partner of its type is a hit that starts nothing, so she walks on over
// it.
bool StageScene::warpJudge() {
    if (warps_.empty()) {
        return false;
    }
    engine::Vec2 point = player_->isWarpNextPosition() ? nextPosition_ : player_->getPosition();
    bool started = false;
    bool hit = false;
    for (size_t i = 0; i < warps_.size(); ++i) {
        WarpObject& warp = *warps_[i];
        if (!warp.isCollision(point)) {
            continue;
        }
        hit = true;
        if (static_cast<int>(i) == player_->getWarpIndex()) {
            break; // the warp she came out of and has not left yet
        }
        // While warps are ignored the id is only noted. The first later frame with no hit finds it
        // set and ends the skill.
        if (player_->getIsIgnoreWarp()) {
            player_->setIgnoreWarpId(static_cast<int>(i));
            break;
        }
        // The first other warp of the same type is the exit.
        for (size_t j = 0; j < warps_.size(); ++j) {
            // With three warps of one type at 0, 1 and 2, entering 0 leads to 1, while entering 1
            // or 2 leads to 0.
            if (j == i || warps_[j]->getType() != warp.getType()) {
                continue;
            }
            WarpObject& exit = *warps_[j];
            started = true;
            // Marks the exit as the warp she stands on. Without this the exit would send her off
            // again as soon as she arrived.
            player_->setWarpIndex(static_cast<int>(j));
            // The shift points from the exit back to the entrance: an entrance at x 300 and an
            // exit at x 100 give 200.
            engine::Vec2 shift = {warp.getPositionX() - exit.getPositionX(),
                                  warp.getPositionY() - exit.getPositionY()};
            player_->startWarp(exit.getPosition(), shift);
            break;
        }
        break;
    }
    // Clear of every warp, so the index goes to -1, which matches none, and the warp she came out
    // of works again.
    if (!hit) {
        player_->setWarpIndex(-1);
        if (player_->getIsIgnoreWarp() && player_->getIgnoreWarpId() != -1) {
            // She passed a warp and left it: the skill ends.
            player_->setIgnoreWarpId(-1);
            player_->setIsIgnoreWarp(false);
            systemLayer_->removeSkillDuration(40);
        }
    }
    return started;
}

// On a true answer nextPosition_ holds her current position plus the ride's shift, and walk skips
// the steps, walls and fall. The poison check still runs after it, on that changed position.
bool StageScene::movingWalkwayJudge() {
    if (walkways_.empty() || player_->getIsIgnoreMovingWalkway()) {
        return false;
    }
    engine::Vec2 shift;
    bool found = false;
    int status = 0;
    MovingWalkwayObject* ridden = nullptr;
    for (const auto& walkway : walkways_) {
        // After the first hit nextPosition_ is her current position, so the walkways later in the
        // list are tested against that one.
        if (!walkway->isCollision(nextPosition_)) {
            continue;
        }
        int type = walkway->getMovingWalkwayType();
        if (found) {
            // Where two walkways overlap, the one of another type than she already rides wins,
            // whatever the list order. Riding type 2 and touching a 2 and a 1 gives the 1: a 2
            // found first is replaced and its shift cleared, a 2 found second is skipped.
            if (type == player_->getMovingWalkwayType()) {
                continue;
            }
            shift = {0.0f, 0.0f};
        }
        nextPosition_ = player_->getPosition();
        switch (type) {
        case kWalkwayUp:
        case kWalkwayDown:
            status = kStatusRideUpDown;
            // The walkway number is cast straight to MoveType, so the two numberings must agree.
            shift.y = player_->getAddMove(static_cast<MoveType>(type));
            break;
        case kWalkwayLeft:
            status = kStatusRideSideways;
            shift.x = player_->getAddMove(MOVE_TYPE_LEFT);
            break;
        default:
            status = kStatusRideSideways;
            shift.x = player_->getAddMove(MOVE_TYPE_RIGHT);
            break;
        }
        ridden = walkway.get();
        found = true;
    }
    if (!found) {
        return false;
    }
    nextPosition_ = {nextPosition_.x + shift.x, nextPosition_.y + shift.y};
    int type = ridden->getMovingWalkwayType();
    bool flipX = ridden->getIsFlipX();
    bool flipY = ridden->getIsFlipY();
    if (player_->startTumbleAction(true, static_cast<PlayerStatus>(status), static_cast<MoveType>(type),
                                   flipX, flipY)) {
        float height = player_->getSprite()->getContentSize().height;
        // A walkway flipped in x sets only her x, an unflipped sideways one only her y, and the
        // others keep the shifted position. With the walkway at x 200 and a picture 40 high, x
        // becomes 200 + 0.9 * 40 = 236.
        if (flipX) {
            nextPosition_.x = ridden->getPositionX() + kWalkwayFlipXOffset * height;
        } else if (!flipY && (type == kWalkwayLeft || type == kWalkwayRight)) {
            nextPosition_.y = ridden->getPositionY() + kWalkwaySideOffset * height;
        }
    }
    return true;
}

// True means she is still alive. All traps are gone through, so overlapping ones are each asked
// about damage, and the HP display is refreshed after each that hurts.
bool StageScene::poisonJudge() {
    bool alive = true;
    if (player_->getIsIgnorePoison()) {
        return alive;
    }
    for (const auto& trap : traps_) {
        if (trap->isCollision(nextPosition_) && player_->isTrapDamage(trap->getTrapType())) {
            systemLayer_->updateHp(player_->getMaxHp(), player_->getHp());
            alive = player_->getHp() > 0;
        }
    }
    return alive;
}

bool StageScene::encountJudge() {
    bool found = false;
    for (size_t i = 0; i < monsters_.size(); ++i) {
        if (monsters_[i]->isCollision(nextHitBox_)) {
            found = true;
            // collisionAfterEnd leaves the monster with this index out of moving and shooting.
            battleMonsterIndex_ = static_cast<int>(i); // the last one of the list wins
        }
    }
    if (!found) {
        return false;
    }
    MonsterObject& monster = *monsters_[static_cast<size_t>(battleMonsterIndex_)];
    player_->startAttackAction(monster.getSprite()->getPositionX());
    monster.startAttackAction(player_->getPositionX());
    // She stays where she is for the fight instead of stepping into the monster.
    nextPosition_ = player_->getPosition();
    metMonsterIds_.push_back(monster.getMonsterId());
    return true;
}

// Looks at the tile one row above the next one and answers true only for a waterfall, which ends
// the frame's checks in walk.
bool StageScene::waterJudge() {
    // Cleared on each call, because walk takes a true value as ground under her where there is no
    // road tile.
    waterWalk_ = false;
    bool fall = false;
    if (!waterMap_) {
        return false;
    }
    uint32_t water = gidAbove(overTrapLayer_, nextTile_);
    if (water == 0) {
        if (player_->getIsWater()) {
            player_->setIsWater(false);
        }
    } else {
        // A tile without properties, or any water tile while waterfalls are ignored, can be walked
        // on if she has that ability. A tile with properties that is no waterfall puts her in the
        // water.
        if (stageMap_->hasPropertiesForGID(water) && !player_->getIsIgnoreWaterfall()) {
            fall = isWaterfall(water);
        } else {
            waterWalk_ = player_->getIsOverWater();
        }
        // The flag lets the splash sound only on the way in, not on each frame spent in the water.
        if (!player_->getIsWater() && !waterWalk_) {
            playEffect("water.mp3");
            player_->setIsWater(true);
        }
    }
    player_->diveWaterfall(fall);
    if (fall) {
        fallDo();
    }
    return fall;
}

void StageScene::keyJudge() {
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (!keys_[i]->isCollision(nextPosition_)) {
            continue;
        }
        // The return below belongs to this erase: the later keys move down one place, so a loop
        // that went on would skip one.
        keys_.erase(keys_.begin() + static_cast<long>(i));
        player_->addDoorKey();
        // The id -1 stands for the key here; doorJudge removes the same id when a door opens.
        systemLayer_->showOtherSkillDuration(-1);
        playEffect("pickup.mp3");
        return; // one key a frame
    }
}

void StageScene::boxJudge() {
    for (const auto& box : boxes_) {
        if (!box->isCollision(nextHitBox_)) {
            continue;
        }
        bool isNew = false;
        if (std::find(openedBoxIds_.begin(), openedBoxIds_.end(), box->getBoxId()) == openedBoxIds_.end()) {
            // A random box gets the effect and counts as new, but its id is not kept and the
            // completion rate does not move.
            if (!box->getIsRandom()) {
                newBoxIds_.push_back(box->getBoxId());
                // The id is pushed first so that this box is counted: 4 opened before and a second
                // new one now give the rate for 6.
                systemLayer_->updateCompRate(completionRate(openedBoxIds_.size() + newBoxIds_.size()), true);
            }
            isNew = true;
            systemLayer_->showBoxEffect();
        }
        // A box opened in an earlier run still gives its content, only with isNew false.
        recordBoxContent(*box, isNew);
        playEffect("pickup.mp3");
    }
}

// Adds the content to the list of its kind and shows the message. The lists stay in memory until
// exitDo hands them to the inventory controllers.
void StageScene::recordBoxContent(BoxObject& box, bool isNew) {
    std::string title;
    switch (box.getKind()) {
    case kKindSkill:
        foundSkillIds_.push_back(box.getItemId());
        title = box.getItemName();
        break;
    case kKindArts: {
        InventoryArtsData arts;
        arts.artsId = box.getItemId();
        arts.plus = box.getPlus();
        arts.isNew = isNew;
        foundArts_.push_back(arts);
        title = TZStringUtils::getItemTitle(box.getItemName(), arts.plus);
        break;
    }
    case kKindProtector: {
        InventoryProtectorData protector;
        protector.protectorId = box.getItemId();
        protector.plus = box.getPlus();
        protector.isNew = isNew;
        foundProtectors_.push_back(protector);
        title = TZStringUtils::getItemTitle(box.getItemName(), protector.plus);
        break;
    }
    case kKindMoney:
        // The amount is only listed here; exitDo adds it to her money at the goal.
        foundMoney_.push_back({box.getMoney(), isNew});
        title = box.getItemName();
        break;
    case kKindOoparts: {
        InventoryOopartsData ooparts;
        ooparts.oopartsId = box.getItemId();
        ooparts.isNew = isNew;
        foundOoparts_.push_back(ooparts);
        title = box.getItemName();
        break;
    }
    default:
        break; // a random box that drew nothing
    }
    // The string table's text is a template, never a printf format: only its "%s" is filled.
    std::string text = engine::TemplateFiller::fill(LocalizedString("STAGE_GET_MESSAGE", ""), {title});
    systemLayer_->showMesWindow({kLoadFile}, {box.getFileName()}, {text});
}

void StageScene::boardJudge() {
    for (const auto& board : boards_) {
        if (board->isCollision(nextHitBox_)) {
            systemLayer_->showMesWindow({kLoadFrame}, {"board.png"}, {board->getMessage()});
            ReadBoardsController::insert(board->getId());
        }
    }
}

void StageScene::tutorialJudge() {
    for (const auto& tutorial : tutorials_) {
        // The collision is tested first, so the tutorial record is looked up only for a mark she
        // touches. The insert below makes that lookup true, which keeps the same mark from pausing
        // the game again.
        if (tutorial->isCollision(nextHitBox_) &&
            !TutorialManageController::getTutorialManage(tutorial->getId())) {
            systemLayer_->pauseGameTutorial(true, tutorial->getMessage());
            TutorialManageController::insertTutorialManage(tutorial->getId(), true);
        }
    }
}

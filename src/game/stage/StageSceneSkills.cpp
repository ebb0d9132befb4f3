// The skills fired from the HUD's buttons, and what ends them.
#include "engine/core/StringFormat.h"
#include "game/app/LocalizedString.h"
#include "game/app/TZMathUtils.h"
#include "game/stage/StageScene.h"
#include "game/stage/SystemLayer.h"
#include "game/stage/actors/PlayerObject.h"

namespace {

// Skill ids the stage acts on.
constexpr int kSkillPet = 1;
constexpr int kSkillTurn = 2;
constexpr int kSkillIgnoreStep = 3;
constexpr int kSkillFootCoating = 4;
constexpr int kSkillOxygen = 10;
constexpr int kSkillOverWater = 11;
constexpr int kSkillIgnoreWaterfall = 12;
constexpr int kSkillPower = 20;
constexpr int kSkillHeal = 21;
constexpr int kSkillIgnoreWalkway = 30;
constexpr int kSkillIgnoreWarp = 40;
constexpr int kSkillInvincible = 50;
constexpr int kSkillShot = 60;
constexpr int kSkillStop = 61;

constexpr float kDoublePower = 2.0f;
/// One pet message in this many is special.
constexpr int kPetRollRange = 100;
// A roll below this also becomes the number in the message's key, so raising it calls for a text
// for each new number, in both key families that showPetMessage uses.
constexpr int kPetSpecialBelow = 10;

} // namespace

// Fires the skill of the button at `position`. A free button is locked before anything else,
// whether or not the skill then takes effect; a locked one gets through only when getIsCancel
// allows it, and then counts as a second tap. Any other press on a locked button ends here.
void StageScene::useItem(int position) {
    int id = systemLayer_->getSkillId(position);
    bool secondTap = false;
    if (!systemLayer_->getIsLock(position)) {
        systemLayer_->lockSkillButton(position);
    } else if (systemLayer_->getIsCancel(position)) {
        secondTap = true;
    } else {
        return;
    }

    // A flag skill: show its row when it starts, restart the row's count when it is already on.
    auto flagSkill = [&](bool alreadyOn, auto turnOn) {
        if (alreadyOn) {
            systemLayer_->extensionSkillDuration(id);
        } else {
            turnOn();
            systemLayer_->showSkillDuration(position);
        }
    };
    // The player's call has already run when this is entered: true means the effect has just begun
    // and needs a row, false means that the existing row counts from zero again. Without such a
    // row the extension changes nothing.
    auto startedOrExtend = [&](bool started) {
        if (started) {
            systemLayer_->showSkillDuration(position);
        } else {
            systemLayer_->extensionSkillDuration(id);
        }
    };

    switch (id) {
    case kSkillPet:
        showPetMessage();
        break;
    case kSkillTurn:
        // The turn is skipped while the player tumbles, but the button has been locked by then all
        // the same.
        if (!player_->isTumble()) {
            player_->hitWall();
            player_->resetAddMoveX();
        }
        break;
    case kSkillIgnoreStep:
        toggleIgnoreStepUp(position, secondTap);
        break;
    case kSkillFootCoating:
        flagSkill(player_->getIsFootCoating(), [this] { player_->setIsFootCoating(true); });
        break;
    case kSkillOverWater:
        flagSkill(player_->getIsOverWater(), [this] { player_->setIsOverWater(true); });
        break;
    case kSkillIgnoreWaterfall:
        flagSkill(player_->getIsIgnoreWaterfall(), [this] { player_->setIsIgnoreWaterfall(true); });
        break;
    case kSkillOxygen:
        systemLayer_->restoreOxygenGauge(player_->getIsWater());
        break;
    case kSkillPower:
        // The skill's own id goes along as the key, and removeSkillInvoke hands the same id to
        // resetPower to take this doubling back.
        startedOrExtend(player_->multPower(kSkillPower, kDoublePower));
        break;
    case kSkillHeal: {
        // The heal step of this very frame clears the heal flag, so the open row is what tells a
        // second tap: it restarts the row and heals no more.
        flagSkill(player_->getIsHeal() || systemLayer_->hasSkillDuration(kSkillHeal),
                  [this] { player_->setIsHeal(true); });
        break;
    }
    case kSkillIgnoreWalkway:
        startedOrExtend(player_->isSkillIgnoreMovingWalkway());
        break;
    case kSkillIgnoreWarp:
        toggleIgnoreWarp(position, secondTap);
        break;
    case kSkillInvincible:
        startedOrExtend(player_->setInvincible());
        break;
    case kSkillShot:
        // The row is opened only together with a bullet, so a press during a tumble or an attack
        // shows no running time.
        if (!player_->isTumble() && !player_->isAttack()) {
            shootPlayerBullet();
            systemLayer_->showSkillDuration(position);
        }
        break;
    case kSkillStop:
        player_->setStopMove();
        break;
    default:
        break;
    }
}

// The first tap switches the effect on and opens its row, and a second one switches it off. If the
// flag is already set and this is no second tap, nothing changes. The end of the row's time does
// not clear the flag, as removeSkillInvoke has no case for this id.
void StageScene::toggleIgnoreStepUp(int position, bool secondTap) {
    if (secondTap) {
        // The stored height is put back to -1 on switching off and again on switching on, so no
        // height from an earlier use is carried into the next.
        player_->setIgnoreStepUpPosY(-1.0f);
        player_->setIsIgnoreStepUp(false);
        systemLayer_->removeSkillDuration(kSkillIgnoreStep);
    } else if (!player_->getIsIgnoreStepUp()) {
        player_->setIgnoreStepUpPosY(-1.0f);
        player_->setIsIgnoreStepUp(true);
        systemLayer_->showSkillDuration(position);
    }
}

void StageScene::toggleIgnoreWarp(int position, bool secondTap) {
    if (secondTap) {
        player_->setIgnoreWarpId(-1);
        player_->setIsIgnoreWarp(false);
        // Removing the row also unlocks the button, which is what lets the next press count as a
        // first tap again.
        systemLayer_->removeSkillDuration(kSkillIgnoreWarp);
    } else if (!player_->getIsIgnoreWarp()) {
        player_->setIgnoreWarpId(-1);
        player_->setIsIgnoreWarp(true);
        systemLayer_->showSkillDuration(position);
    }
}

void StageScene::showPetMessage() {
    int roll = TZMathUtils::get_random_mt(kPetRollRange);
    std::string text;
    // For example, a roll of 7 takes the key ending in MESSAGE7 for character 0 and in MESSAGE_2_7
    // for the others, and calls markOn. A roll of 10 or more takes the plain message and leaves
    // the player alone.
    if (roll < kPetSpecialBelow) {
        std::string key = userData_.character == 0
                              ? engine::formatString("SKILL_Loaghtan_MESSAGE%d", roll)
                              : engine::formatString("SKILL_Loaghtan_MESSAGE_2_%d", roll);
        text = LocalizedString(key.c_str(), "");
        player_->markOn();
    } else {
        text = LocalizedString("SKILL_Loaghtan_MESSAGE", "");
    }
    // This only queues the window; it comes up at the next updateMesWindow.
    systemLayer_->showMesWindow({0}, {"skill_001.png"}, {text});
}

// Undoes a timed effect. The cases match the ids in SystemLayer's endsByTime and must stay in step
// with them. While a finished row waits out its margin the call comes again on each update, so a
// case has to bear being repeated.
void StageScene::removeSkillInvoke(int skillId) {
    switch (skillId) {
    case kSkillFootCoating:
        player_->setIsFootCoating(false);
        break;
    case kSkillOverWater:
        player_->setIsOverWater(false);
        break;
    case kSkillIgnoreWaterfall:
        player_->setIsIgnoreWaterfall(false);
        break;
    case kSkillPower:
        player_->resetPower(kSkillPower);
        break;
    case kSkillIgnoreWalkway:
        player_->setIsIgnoreMovingWalkway(false);
        break;
    case kSkillInvincible:
        player_->resetInvincible();
        break;
    default:
        break;
    }
}

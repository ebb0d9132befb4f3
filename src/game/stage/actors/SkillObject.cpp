/*
 * Builds a skill button from a table row and turns taps into a flag that is polled. `setup`
 * replaces the child nodes and copies the skill's numbers; a tap only plays a sound and sets the
 * flag, which `isUseSkill` hands over and clears. The look is driven from outside through
 * `updateButton`, but a lock overrides it until `unlockButton` or the next `setup`.
 */
#include "game/stage/actors/SkillObject.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/app/TZButton.h"
#include "game/data/SkillController.h"
#include "game/stage/actors/ActorSupport.h"

namespace {

constexpr int kNoSkill = -1;
constexpr const char* kButtonPicture = "btn_skill.png";
constexpr const char* kButtonPressedPicture = "btn_skill_selected.png";
constexpr const char* kButtonDisabledPicture = "btn_skill_disabled.png";
constexpr const char* kUseMarkFrame = "use_skill.png";
constexpr const char* kTapEffect = "use_skill.mp3";

constexpr float kThreeButtonScale = 0.9f;
constexpr float kThreeButtonIconScale = 3.6f;
constexpr float kTwoButtonIconScale = 4.0f;
constexpr float kUseMarkScale = 4.0f;
constexpr int kIconDepth = 1;
constexpr int kUseMarkDepth = 3;
constexpr engine::Color3B kGrey{128, 128, 128};

} // namespace

SkillObject* SkillObject::create() {
    auto* object = new SkillObject();
    return engine::finishCreate(object, object->init());
}

void SkillObject::clearButton() {
    for (engine::Node* part : {static_cast<engine::Node*>(button), static_cast<engine::Node*>(icon),
                               static_cast<engine::Node*>(useMark)}) {
        if (part) {
            part->removeFromParent();
        }
    }
    // These pointers do not own the nodes, so they must not outlive the removal. A null button is
    // also how `updateButton` and `lockButton` recognise an empty node.
    button = nullptr;
    icon = nullptr;
    useMark = nullptr;
    isLock = false;
}

void SkillObject::setup(bool three, int id) {
    // The HUD sets the buttons up again after every continue: the node holds one set at a time.
    clearButton();
    if (id == kNoSkill) {
        return;
    }

    skillId = id;
    SkillData skill = SkillController::getSkill(id);
    if (skill.id != id) {
        // Only logged: the build goes on with whatever the returned row holds.
        ENGINE_LOG_WARN("SkillObject", "no skill row for id %d: an empty button", id);
    }
    fileName = skill.fileName;
    isStack = skill.stackFlag;
    maxDurationFps = skill.maxDurationFps;
    marginFps = skill.marginFps;
    isLock = false;

    button = TZButton::create();
    button->loadTextures(kButtonPicture, kButtonPressedPicture, kButtonDisabledPicture);
    button->setPosition(0.0f, 0.0f);
    button->setTouchEnabled(true);
    button->addClickEventListener([this](engine::Ref* sender) { onSkillButtonTouched(sender); });
    addChild(button);

    // A skill with no picture name, or one whose picture gives no sprite, gets a blank sprite: the
    // code below and the look changes use the icon without a null check.
    icon = fileName.empty() ? engine::Sprite::create() : engine::Sprite::create(fileName);
    if (!icon) {
        icon = engine::Sprite::create();
    }
    icon->setPosition(0.0f, 0.1f * icon->getContentSize().height);
    if (three) {
        button->setScale(kThreeButtonScale);
        icon->setScale(kThreeButtonIconScale);
    } else {
        icon->setScale(kTwoButtonIconScale);
    }
    addChild(icon, kIconDepth);

    updateButton(true, true);
}

void SkillObject::onSkillButtonTouched(engine::Ref* /*sender*/) {
    engine::AudioEngine::getInstance()->playEffect(kTapEffect);
    isUsed = true;
}

bool SkillObject::isUseSkill() {
    // Reading clears the flag, so several taps between two calls count as one use.
    bool used = isUsed;
    isUsed = false;
    return used;
}

void SkillObject::updateButton(bool ready, bool rested) {
    if (!button || isLock) {
        return;
    }
    bool usable = ready && rested;
    button->setTouchEnabled(usable);
    button->setDisabled(!usable);
    icon->setColor(usable ? engine::Color3B::white() : kGrey);
}

void SkillObject::lockButton() {
    if (isStack || !button) {
        return;
    }
    // Touch is left as it was: a tap on the locked button must still raise the flag, since that is
    // how a running skill is cancelled.
    isLock = true;
    icon->setColor(kGrey);
    // The overlay is made on the first lock and afterwards only shown and hidden. If it cannot be
    // made, the lock still holds, with just the grey icon to show it.
    if (!useMark) {
        useMark = actor_support::frameSprite(kUseMarkFrame);
        if (!useMark) {
            return;
        }
        useMark->setScale(kUseMarkScale);
        useMark->setPosition(button->getPositionX(),
                             button->getPositionY() + 0.3f * button->getContentSize().height);
        addChild(useMark, kUseMarkDepth);
    }
    useMark->setVisible(true);
}

void SkillObject::unlockButton() {
    // Must come before `updateButton`, which returns early while the lock is set and would leave
    // the icon grey.
    isLock = false;
    if (useMark) {
        useMark->setVisible(false);
    }
    updateButton(true, true);
}

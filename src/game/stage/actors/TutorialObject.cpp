#include "game/stage/actors/TutorialObject.h"

#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

TutorialObject* TutorialObject::create(int tutorialId, engine::Vec2 position) {
    auto* mark = new TutorialObject();
    mark->setup(tutorialId, position);
    return engine::finishCreate(mark, true);
}

void TutorialObject::setup(int tutorialId, engine::Vec2 position) {
    init();
    isTouched = false;
    sprite = actor_support::addSignPicture(this, position);
    if (sprite) {
        sprite->setOpacity(0); // never seen: the picture only gives the mark its area
    }
    tutorialData = TutorialController::getTutorial(tutorialId);
    // A tutorial without a row reports the id it was made with.
    tutorialData.id = tutorialId;
}

bool TutorialObject::isCollision(const engine::Rect& rect) {
    return actor_support::touchesFirstTime(isTouched, this, sprite, rect);
}

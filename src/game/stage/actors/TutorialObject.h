#pragma once

#include "engine/core/Node.h"
#include "game/data/TutorialController.h"

#include <string>

namespace engine {
class Sprite;
} // namespace engine

/// An invisible tutorial mark with the area of a signboard, carrying the text of its tutorial. The
/// node stays at the map's origin. Main thread only.
class TutorialObject : public engine::Node {
public:
    /// The mark of `tutorialId` at `position` (map points). Autoreleased.
    static TutorialObject* create(int tutorialId, engine::Vec2 position);

    /// True on the first rectangle that meets the mark (touching edges count), false ever after.
    bool isCollision(const engine::Rect& rect);
    /// The text in the current language ("" for a tutorial without a row).
    std::string getMessage() const { return tutorialData.message; }
    /// The tutorial id given to `create`.
    int getId() const { return tutorialData.id; }

    engine::Sprite* getSprite() const { return sprite; }

protected:
    TutorialObject() = default;

private:
    void setup(int tutorialId, engine::Vec2 position);

    TutorialData tutorialData;
    engine::Sprite* sprite = nullptr; ///< a child; the tree owns it
    bool isTouched = false;
};

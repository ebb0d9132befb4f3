#pragma once

#include "engine/render/Sprite.h"

#include <string>

/// One shot flying straight across the stage, a monster's or the heroine's. It flies two window widths
/// in 3 / speed seconds under a timed move and then leaves its parent, unless broken first. Main thread
/// only.
class Bullet : public engine::Sprite {
public:
    /// A shot of the picture file `file` flying left or right; null when the picture cannot be loaded
    /// or `speed` is not above 0 (logged). Autoreleased: the creator places it, adds it to the map and
    /// keeps it in its list.
    static Bullet* create(bool toLeft, float speed, const std::string& file);

    /// Stops the shot and removes it from its parent in this pass's action phase; `state` becomes 1.
    void brokenBullet();

    /// 0 flying, 1 broken.
    virtual int getState() const { return state; }
    /// The creator's number: for a monster's shot, the shooter's place in the stage's monster list.
    virtual int getIndex() const { return index; }
    virtual void setIndex(int value) { index = value; }

protected:
    Bullet() = default;

private:
    bool setup(bool toLeft, float speed, const std::string& file);

    int state = 0;
    int index = 0;
};

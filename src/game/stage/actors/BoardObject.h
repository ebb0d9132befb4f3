#pragma once

#include "engine/core/Node.h"
#include "game/data/BoardController.h"

#include <string>

namespace engine {
class Sprite;
} // namespace engine

/// A signboard standing on the map with the message of its board. The node stays at the map's
/// origin; its picture stands at the given position. Main thread only.
class BoardObject : public engine::Node {
public:
    /// The signboard of `boardId` at `position` (map points). Autoreleased.
    static BoardObject* create(int boardId, engine::Vec2 position);

    /// True on the first rectangle that meets the picture (touching edges count), false ever after.
    bool isCollision(const engine::Rect& rect);
    /// The message in the current language ("" for a board without a row).
    std::string getMessage() const { return boardData.message; }
    /// The board id given to `create`.
    int getId() const { return boardData.id; }

    engine::Sprite* getSprite() const { return sprite; }

protected:
    BoardObject() = default;

private:
    void setup(int boardId, engine::Vec2 position);

    BoardData boardData;
    engine::Sprite* sprite = nullptr; ///< a child; the tree owns it
    bool isTouched = false;
};

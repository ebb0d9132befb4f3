/*
 * Puts a sign picture on the map, keeps the board's row for its message, and reports the first
 * touch.
 */
#include "game/stage/actors/BoardObject.h"

#include "engine/render/Sprite.h"
#include "game/stage/actors/ActorSupport.h"

BoardObject* BoardObject::create(int boardId, engine::Vec2 position) {
    auto* board = new BoardObject();
    board->setup(boardId, position);
    return engine::finishCreate(board, true);
}

void BoardObject::setup(int boardId, engine::Vec2 position) {
    init();
    isTouched = false;
    sprite = actor_support::addSignPicture(this, position);
    boardData = BoardController::getBoard(boardId);
    // A board without a row reports the id it was made with.
    boardData.id = boardId;
}

bool BoardObject::isCollision(const engine::Rect& rect) {
    // `isTouched` goes in by reference and is set by the first hit, which silences later calls.
    return actor_support::touchesFirstTime(isTouched, this, sprite, rect);
}

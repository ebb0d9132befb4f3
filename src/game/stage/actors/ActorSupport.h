#pragma once

#include "engine/core/Geometry.h"

#include <string>
#include <vector>

namespace engine {
class Action;
class Node;
class Sprite;
class SpriteFrame;
} // namespace engine

/// Helpers every stage actor shares. Main thread only.
namespace actor_support {

/// The font of every text on a stage.
inline constexpr const char* kFontFile = "PixelMplus12-Bold.ttf";

/// The layout factor design sizes are multiplied by (1 before the application exists).
float posAdjust();

/// The play-speed factor of the player's setting: 1.0, or 0.65 when the slower speed is chosen.
float playSpeedFactor();

/// The box of `picture`, a child of `node`, in the space of `node`'s parent (the map).
engine::Rect boxInParent(const engine::Node* node, const engine::Node* picture);
/// True the first time `rect` meets `picture`'s box (touching edges count); `touched` remembers it.
bool touchesFirstTime(bool& touched, const engine::Node* node, const engine::Node* picture,
                      const engine::Rect& rect);

/// The frame of the sprite-frame cache, or null with one log line per missing name for the run.
engine::SpriteFrame* findFrame(const std::string& name);
/// A sprite of the frame; a missing frame gives the engine's placeholder (logged once per name).
engine::Sprite* frameSprite(const std::string& name);
/// Shows the frame on `sprite`; a missing frame keeps the current look (logged once per name).
void showFrame(engine::Sprite* sprite, const std::string& name);

/// An endless animation of the frames found among `names`, `seconds` each; with `restore` the
/// sprite gets back the frame it had when the animation stops.
engine::Action* loopFrames(const std::vector<std::string>& names, float seconds, bool restore);

/// The picture of a signboard or tutorial mark at `position` on `parent`: the frame "board.png",
/// anchor (0.5, 0.22), scale 1.8.
engine::Sprite* addSignPicture(engine::Node* parent, engine::Vec2 position);

} // namespace actor_support

#pragma once

#include <string>

namespace engine {
class Sprite;
}

/// Small helpers the talk, message and tutorial windows share.
namespace talk_support {

/// The layout factor of the running game (1 when no application exists, as in tool runs).
float layoutFactor();
/// Plays a sound effect once at full gain.
void playEffect(const std::string& file);
/// Pixel art is drawn with nearest-neighbour filtering; safe on a null sprite or one without texture.
void useNearestFilter(engine::Sprite* sprite);

} // namespace talk_support

#pragma once

#include "engine/core/Node.h"

#include <vector>

namespace engine {
class Sprite;
} // namespace engine

/// The credits' backdrop: two columns of seven tiles from the top of the screen down. As the roll
/// rises, a tile that has left the top moves down under the others and takes the picture of the
/// current speed step (the dungeons in turn). Its destruction drops the tile sheet. Main thread only.
class EndingBackground : public engine::Node {
public:
    static constexpr int kRows = 7;
    static constexpr int kMaxPicture = 6;

    static EndingBackground* create();
    ~EndingBackground() override;

    /// Loads the tile sheet and places the 14 tiles with the first picture.
    void setup();
    /// Recycles the tiles above the top of the screen with the picture of step `speed` (at most 6).
    void moveBackground(int speed);

    const std::vector<engine::Sprite*>& getTiles() const { return tiles_; }

protected:
    EndingBackground() = default;

private:
    engine::Sprite* makeTile();

    int maxPicture_ = kMaxPicture;
    std::vector<engine::Sprite*> tiles_;
};

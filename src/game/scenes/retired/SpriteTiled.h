#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

#include <string>

namespace engine {
class Sprite;
}

/// An endlessly scrolling background: copies of one picture laid edge to edge over the visible
/// area, all moved by a fixed step every frame. Copies wholly outside are dropped and copies on an
/// edge add their missing neighbours, so the area stays covered whatever the direction. The copies
/// share one texture (a plain node of sprites stands in for a batch).
///
/// Each copy's tag is 1000 × row + column + 1000000; column c, row r starts with its centre at
/// ((c − 1) × w + w/2, (r − 1) × h + h/2) for the tile size w × h, so rows rise upward. Speed is in
/// points per frame (the frame time is not used), angles in degrees from the x axis toward y.
/// Main thread only.
class SpriteTiled : public engine::Node {
public:
    struct TilePos {
        int x = 0; ///< column
        int y = 0; ///< row
        void add(int dx, int dy) {
            x += dx;
            y += dy;
        }
    };

    /// Copies a batch of this size would hold before growing.
    static constexpr int kCapacity = 29;
    static constexpr int kTagBase = 1000000;
    static constexpr int kRowStride = 1000;
    /// The initial grid never holds more copies than this.
    static constexpr int kMaxInitialCopies = 1001;
    static constexpr uint8_t kCopyOpacity = 128;

    /// Copies of the picture `file`. Autoreleased; null when the picture cannot be had.
    static SpriteTiled* createWithSprite(const std::string& file, float speed, float angle);
    /// Copies of the cached sprite frame `frameName`, whose sheet picture is `sheetFile`.
    static SpriteTiled* createWithSpriteFrame(const std::string& sheetFile, const std::string& frameName,
                                              float speed, float angle);

    /// The initialiser: stores the motion, lays the initial grid and starts the per-frame step.
    virtual bool initWithFile(const std::string& file, float speed, float angle, bool frameFlag);
    /// Lays the initial grid over the visible size.
    virtual void setTile();
    /// A new copy (from the file or the frame cache), nearest-filtered at half opacity; null when
    /// none can be made.
    virtual engine::Sprite* makeSprite();
    virtual int getSpriteTag(int column, int row) const;
    virtual TilePos getTilePos(int tag) const;
    /// Adds the neighbours a copy on the edge is missing, on the sides the motion uncovers.
    virtual void makeAroundTile(engine::Sprite* copy);
    /// Adds one copy with `tag` at `position` unless a child with that tag exists.
    virtual void makeTile(int tag, engine::Vec2 position);
    /// Classifies the copy, moves it by the velocity, then drops it or fills around it.
    virtual void moveSprite(engine::Sprite* copy);
    /// 0 inside the visible area, 1 wholly outside, 2 on an edge.
    virtual int typeOfSprite(engine::Sprite* copy) const;
    virtual engine::Size getVisibleSize() const { return visibleSize_; }
    /// The area to keep covered from the next frame on (no new grid is laid).
    virtual void setVisibleSize(engine::Size size) { visibleSize_ = size; }

    void update(float dt) override;

    engine::Vec2 getVelocity() const { return velocity_; }
    engine::Size getTileSize() const { return tileSize_; }

protected:
    SpriteTiled() = default;

    /// A new copy carrying `tag`, not yet placed; the first one sets the tile size. Null (logged)
    /// when none can be made.
    engine::Sprite* makeTaggedCopy(int tag);

    std::string tileName_;
    std::string sheetFile_;
    float speed_ = 0.0f;
    engine::Vec2 velocity_;
    engine::Size tileSize_;
    bool frameFlag_ = false;
    engine::Size visibleSize_;
};

#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

/// A backdrop block: five rows of four copies of "stage1_background.png" laid around a position,
/// and a wrap step that moves copies that have drifted out of the window to the opposite side of
/// the block, so a backdrop moved with the view stays filled. Points. Main thread only.
class StageBackground : public engine::Node {
public:
    static constexpr const char* kPicture = "stage1_background.png";
    static constexpr int kRows = 5;
    static constexpr int kColumns = 4;

    /// A new block around `position` (`number` is not used). It is autoreleased and retained once
    /// more for the caller, who owns that reference and releases it when done.
    static StageBackground* create(int number, engine::Vec2 position);
    /// Lays the block.
    void setup(int number, engine::Vec2 position);
    /// The wrap step; the owner calls it after moving the node.
    void moveBackground();

protected:
    StageBackground() = default;
};

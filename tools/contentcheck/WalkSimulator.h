#pragma once

#include "TmxMap.h"

#include <string>
#include <vector>

namespace contentcheck {

/// Outcome of a simulated walk through one stage map.
struct WalkResult {
    bool reachedExit = false;
    int frames = 0;            // frames until the Exit (or until the walk was given up)
    std::string problem;       // why the Exit was not reached, empty when it was
    int longestUnderwater = 0; // longest run of frames spent under water
    int exitColumn = -1, exitRow = -1;
    int warpsTaken = 0, keysTaken = 0, doorsOpened = 0, walkwayFrames = 0, stepsClimbed = 0, turns = 0;
};

/// A small, deliberately conservative simulation of the heroine's walk, used to prove that a stage
/// map can be finished without steering. It follows the stage's walk rules tile by tile at a fixed
/// 1/60 s frame, full speed, layout factor and content scale 1:
///   - she starts at the "Player" object, facing left when its flipX is set, and steps 9 points a
///     frame (half in water unless falling);
///   - her next tile is the tile of her next position; "Collision" there (or a locked door without a
///     key) turns her round with one step the other way; "Exit" there ends the walk;
///   - "Road" there holds her unless an "Ignore" tile that applies to her facing lies there; without
///     road she falls 10 points a frame (5 in water, 15 in a waterfall) straight down;
///   - a "Steps" tile above her next tile that fits her facing lifts her in quarters (twelfths under
///     water); one of the other direction only stops the checks of that frame;
///   - "OverTrap" above her next tile puts her under water; a tile with "waterfall_flag" makes her fall;
///   - warps move her to the other end of their type at once (the animation counts 60 frames), and
///     she leaves a warp before it takes her again; keys are picked up and open the next door;
///   - moving walkways carry her 10 points (up, down) or 9 points (sideways) a frame, turning her to
///     face the flow, and place her as the stage does when she steps on.
/// Not simulated (assumed harmless): battles (every monster is beaten where it stands), bullets,
/// damage floors, boxes, signboards, tutorial marks, skills, holding the screen, the oxygen gauge's
/// end (the longest underwater run is reported so the caller can judge it). The walk fails when she
/// leaves the map, repeats an earlier state exactly (a loop that never reaches the Exit) or runs out
/// of the frame budget.
class WalkSimulator {
public:
    /// Five minutes of play: every stage is meant to be walked in well under that.
    static constexpr int kDefaultFrameBudget = 5 * 60 * 60;

    explicit WalkSimulator(int frameBudget = kDefaultFrameBudget) : budget_(frameBudget) {}

    /// Runs the walk. The map must hold the required layers and the Player object; without them the
    /// result names the missing piece. When trace is given, one line per frame is appended.
    WalkResult run(const TmxMap& map, std::vector<std::string>* trace = nullptr) const;

private:
    int budget_;
};

} // namespace contentcheck

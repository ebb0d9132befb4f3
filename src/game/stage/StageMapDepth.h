#pragma once

/// Depths of what stands inside a stage map, shared by the stage and the map viewers. The tile
/// layers keep 0, 1, 2, ... in file order, below every actor; "OverTrap" rises above them all.
namespace StageMapDepth {

constexpr int kArea = 10; ///< keys, damage floors, walkways and doors
constexpr int kBox = 20;
constexpr int kMonster = 35;
constexpr int kMark = 40; ///< signboards and tutorial marks
constexpr int kPlayer = 45;
constexpr int kShot = 46;
constexpr int kWarp = 50;
constexpr int kOverTrap = 51;

} // namespace StageMapDepth

#pragma once

#include "game/stage/StageMapObjects.h"

#include <string>
#include <vector>

namespace engine {
class TileMapNode;
} // namespace engine

/// Finds, loads and reads a stage's tile map: the file of a (world, dungeon, stage), the required
/// tile layers and groups, and every object group turned into actor parameters. The stage and the
/// map viewers read their maps through this one class. Main thread only.
class StageMapReader {
public:
    /// The file names tried for a stage, in order: world 1 only "stage%d_%d.tmx" (dungeon, stage);
    /// any other world first "stage%d_%d_%d.tmx" (dungeon, stage, world), then the world-1 name.
    static std::vector<std::string> candidateFiles(int world, int dungeon, int stage);
    /// The file names the map viewers try: the stage's own, except that dungeon 3 has map variants
    /// of its own ("stage%d_%d_%d_map.tmx", then "stage%d_%d_map.tmx"; world 1 only the latter).
    static std::vector<std::string> viewerCandidateFiles(int world, int dungeon, int stage);

    /// The first candidate that loads, as a new autoreleased map node, with its name in `loadedFile`.
    /// Null when none loads (the names tried are logged).
    static engine::TileMapNode* loadMap(const std::vector<std::string>& candidates, std::string& loadedFile);

    /// True when the map has every required tile layer and group and a "Player" object with "x"
    /// and "y"; otherwise logs what is missing (naming `file`) and returns false.
    static bool isComplete(const engine::TileMapNode& map, const std::string& file);

    /// Reads every object group into `objects`. `posAdjust` is the layout factor (monsters stand 10
    /// layout points low); `withTutorials` false leaves the "tutorial" group out, as the map viewers
    /// do. An object without a required property is skipped with one log line (file, group, index,
    /// property). Call it on a map that isComplete.
    static StageMapObjects readObjects(const engine::TileMapNode& map, const std::string& file,
                                       float posAdjust, bool withTutorials);

    /// The monster a map's id puts on the stage: 9000 stands for one of 9001 to 9006, drawn from the
    /// game's random source each time it is asked; any other id is itself.
    static int drawMonsterId(int mapMonsterId);
};

#pragma once

#include "AssetIndex.h"
#include "Findings.h"
#include "SeedData.h"
#include "TmxMap.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

/// One stage map file of the pack and what uses it.
struct StageMap {
    std::string fileName; // e.g. "stage3_2.tmx"
    int dungeon = 0;      // D of the name
    int stage = 0;        // S of the name
    int world = 0;        // W of a world variant, 0 for the file every world falls back to
    bool viewer = false;  // "_map" viewer variant
    std::set<int> worlds; // worlds whose stage row loads this file (empty: reachable by no row)
    std::shared_ptr<TmxMap> map;
};

/// The ids the maps may name, from the master seed.
struct SeedIds {
    std::set<int> monsters, boards, tutorials, skills, arts, protectors, ooparts, traps;
    static SeedIds read(const SeedData& seeds);
};

/// Every ".tmx" of the pack, parsed, with the worlds that load it under the stage rows' file-name
/// rules (world 1: "stage<D>_<S>.tmx"; any other world: "stage<D>_<S>_<W>.tmx", else the world-1
/// name). A stage row whose map resolves under no name is a finding (section "names").
class StageCatalog {
public:
    void build(const AssetIndex& assets, const SeedData& seeds, Findings& findings);

    const std::vector<StageMap>& maps() const { return maps_; }
    /// (world, dungeon, stage) of every stage row.
    const std::vector<std::array<int, 3>>& stageRows() const { return rows_; }

    /// Parses a file name "stage<D>_<S>[_<W>][_map].tmx"; false for any other name.
    static bool parseName(const std::string& fileName, StageMap& out);

private:
    std::vector<StageMap> maps_;
    std::vector<std::array<int, 3>> rows_;
};

} // namespace contentcheck

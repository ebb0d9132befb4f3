#pragma once

#include "AssetIndex.h"
#include "Findings.h"
#include "StageCatalog.h"

namespace contentcheck {

/// The stage-map rules of the pack: orthogonal finite maps with CSV layers, the required and
/// optional layers (all visible), the tile properties of "Steps", "Ignore" and "OverTrap" tiles,
/// the required and optional object groups with their properties and types, unique box ids,
/// countable boxes in every world that loads the map, paired warps and every id present in the
/// seeds. Findings go to section "maps", one per fault, named by file.
class MapValidator {
public:
    MapValidator(const AssetIndex& assets, const SeedIds& ids) : assets_(assets), ids_(ids) {}

    void check(const StageMap& stage, Findings& findings) const;

private:
    void checkLayers(const StageMap& stage, Findings& findings) const;
    void checkTilesets(const StageMap& stage, Findings& findings) const;
    void checkGroups(const StageMap& stage, Findings& findings) const;

    const AssetIndex& assets_;
    const SeedIds& ids_;
};

} // namespace contentcheck

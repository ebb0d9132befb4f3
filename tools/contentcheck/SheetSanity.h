#pragma once

#include "AssetIndex.h"
#include "Findings.h"
#include "SeedData.h"

namespace contentcheck {

/// Section "sheets": sizes the game's placement rules rely on. All frames of one heroine look share
/// one size (her hit box), all frames of one monster share one size (its hit box), the box gauge
/// matches its frame (it is cut from the bottom by the rate), damage-floor and walkway frames are
/// square (laid one per tile), the credits backgrounds are at least 320 x 205, the dungeon maps are
/// exactly the design size with their overlays, the slider track and progress match.
class SheetSanity {
public:
    SheetSanity(const AssetIndex& assets, const SeedData& seeds) : assets_(assets), seeds_(seeds) {}

    void check(Findings& findings) const;

private:
    void sameSize(const std::string& a, const std::string& b, Findings& findings) const;

    const AssetIndex& assets_;
    const SeedData& seeds_;
};

} // namespace contentcheck

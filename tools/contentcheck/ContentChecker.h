#pragma once

#include "Findings.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

/// Runs the checks of the asset pack, section by section: "names" (every name resolves, frames in
/// their sheets), "maps" (the stage-map rules), "walk" (the game's play loop takes the heroine
/// to each stage's exit on her own), "strings" (the two string tables), "fonts" (glyph coverage), "sheets"
/// (sizes).
class ContentChecker {
public:
    static const std::vector<std::string>& sections();

    /// Checks the pack at assetRoot; only the given sections when the set is not empty.
    Findings run(const std::filesystem::path& assetRoot, const std::set<std::string>& only = {},
                 std::vector<std::string>* notes = nullptr) const;
};

} // namespace contentcheck

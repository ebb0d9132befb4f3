#pragma once

#include "AssetIndex.h"
#include "Findings.h"
#include "SeedData.h"
#include "StageCatalog.h"

#include <string>
#include <vector>

namespace contentcheck {

/// A file the game asks for by bare name; folder "" accepts any search folder.
struct NamedFile {
    std::string name;
    std::string folder;
};

/// A frame the game asks for inside a named sheet.
struct NamedFrame {
    std::string sheet;
    std::string frame;
};

/// Section "names": every file and frame name the game builds (fixed names of the screens, names
/// from the seed rows and from the maps) resolves through the search folders, in the folder the
/// pack keeps it in; frames exist in their sheets; a frame name lives in one sheet only (the seven
/// dungeon stage sheets, loaded one at a time, share theirs on purpose).
class NameChecker {
public:
    NameChecker(const AssetIndex& assets, const SeedData& seeds, const StageCatalog& stages)
        : assets_(assets), seeds_(seeds), stages_(stages) {}

    void check(Findings& findings) const;

    /// Fixed file names of the screens, sounds and data.
    static std::vector<NamedFile> fixedFiles();
    /// Fixed frames of the shared sheets and of every dungeon stage sheet.
    static std::vector<NamedFrame> fixedFrames();
    /// Names built from the seed rows and the maps.
    std::vector<NamedFile> builtFiles() const;
    std::vector<NamedFrame> builtFrames() const;
    /// Picture key of a talk character id.
    static std::string talkKey(int talkCharaId);

private:
    const AssetIndex& assets_;
    const SeedData& seeds_;
    const StageCatalog& stages_;
};

} // namespace contentcheck

/*
 * Builds the list of stage maps and works out which worlds load each of them. A first pass over
 * the asset files parses every well-named ".tmx" into maps_; a second pass over the user seed's
 * stage rows looks the maps up by file name and adds the row's world to the entry it finds. The
 * second pass needs the complete list, and a map that no row reaches ends with an empty worlds
 * set.
 */
#include "StageCatalog.h"

#include <regex>

namespace contentcheck {

namespace {
constexpr int kRareDungeon = 7;
constexpr int kRareStage = 7;
} // namespace

// A table that can't be read leaves its set empty, with the reason in the errors of seeds.
SeedIds SeedIds::read(const SeedData& seeds) {
    SeedIds ids;
    ids.monsters = seeds.ids("monster");
    ids.boards = seeds.ids("board");
    ids.tutorials = seeds.ids("tutorial");
    ids.skills = seeds.ids("skill");
    ids.arts = seeds.ids("arts");
    ids.protectors = seeds.ids("protector");
    ids.ooparts = seeds.ids("ooparts");
    ids.traps = seeds.ids("trap");
    return ids;
}

bool StageCatalog::parseName(const std::string& fileName, StageMap& out) {
    // The whole name must match. "stage3_2_2_map.tmx" gives dungeon 3, stage 2, world 2 and viewer
    // true; "stage3_2_map.tmx" has no third number, so its world is 0. On a mismatch out stays
    // untouched.
    static const std::regex pattern(R"(stage([0-9]+)_([0-9]+)(?:_([0-9]+))?(_map)?\.tmx)");
    std::smatch m;
    if (!std::regex_match(fileName, m, pattern)) {
        return false;
    }
    out.fileName = fileName;
    out.dungeon = std::stoi(m[1]);
    out.stage = std::stoi(m[2]);
    out.world = m[3].matched ? std::stoi(m[3]) : 0;
    out.viewer = m[4].matched;
    return true;
}

void StageCatalog::build(const AssetIndex& assets, const SeedData& seeds, Findings& findings) {
    maps_.clear();
    rows_.clear();
    for (const auto& [name, folder] : assets.files()) {
        // The length test comes first because size() - 4 would wrap around for shorter names.
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".tmx") != 0) {
            continue;
        }
        StageMap stage;
        if (!parseName(name, stage)) {
            findings.add("maps", name,
                         "is no stage map name (stage<D>_<S>[_<W>][_map].tmx); nothing loads it");
            continue;
        }
        stage.map = std::make_shared<TmxMap>();
        stage.map->load(assets.pathOf(name));
        maps_.push_back(std::move(stage));
    }
    // Returns a pointer into maps_, which holds only while the vector doesn't grow; nothing is
    // added to it after the loop above.
    auto find = [&](const std::string& name) -> StageMap* {
        for (StageMap& m : maps_) {
            if (m.fileName == name) {
                return &m;
            }
        }
        return nullptr;
    };
    for (const SeedData::Row& r :
         seeds.user("select world_id, dungeon_id, stage_id from stage order by 1, 2, 3")) {
        int w = seedInt(r[0]), d = seedInt(r[1]), s = seedInt(r[2]);
        rows_.push_back({w, d, s});
        std::string base = "stage" + std::to_string(d) + "_" + std::to_string(s);
        std::string worldName = base + "_" + std::to_string(w);
        // Row 2-3-4 tries "stage3_4_2.tmx" and then "stage3_4.tmx". World 1 goes straight to
        // "stage3_4.tmx" and never looks for a "_1" file.
        StageMap* used = w == 1 ? find(base + ".tmx") : find(worldName + ".tmx");
        if (used == nullptr && w != 1) {
            used = find(base + ".tmx");
        }
        std::string where =
            "stage row " + std::to_string(w) + "-" + std::to_string(d) + "-" + std::to_string(s);
        // The rare dungeon is offered only through its seventh row; its other rows open no screen.
        bool reachable = !(d == kRareDungeon && s != kRareStage);
        if (used == nullptr && reachable) {
            findings.add("names", where,
                         "no map " + (w == 1 ? base + ".tmx" : worldName + ".tmx or " + base + ".tmx"));
            continue;
        }
        // An unreachable row without a map is passed over silently, but one that has a map still
        // gets its world recorded below.
        if (used == nullptr) {
            continue;
        }
        used->worlds.insert(w);
        if (d == 3) {
            // The dungeon-3 viewers read only the "_map" variants: the world's own first, then the
            // world-1 one. A world variant of the stage needs its own viewer map to match.
            StageMap* worldViewer = w != 1 ? find(worldName + "_map.tmx") : nullptr;
            StageMap* viewer = worldViewer != nullptr ? worldViewer : find(base + "_map.tmx");
            if (viewer == nullptr) {
                findings.add("names", where, "no viewer map " + base + "_map.tmx");
            } else {
                viewer->worlds.insert(w);
                // Only a row that loaded a world variant is reported; a world using the shared
                // stage map can share its viewer map too.
                if (used->world != 0 && worldViewer == nullptr) {
                    findings.add("names", where,
                                 "has its own stage map but no " + worldName +
                                     "_map.tmx; the viewer shows the world-1 map");
                }
            }
        }
    }
}

} // namespace contentcheck

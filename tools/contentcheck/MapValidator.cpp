/*
 * Checks one stage map at a time and turns each broken rule into a finding of section "maps".
 * check() first stops at reader errors or an unusable size, because the later passes rely on a
 * well-formed map; it then runs the layer, tileset and group passes, which share nothing but the
 * findings list and could run in any order. Typed properties go through PropertyReader, which
 * reports a fault itself and hands back an empty optional, so the passes test only values that
 * could be read. Rules that span several objects, such as paired warps or countable boxes, are
 * counted during the group loop and judged after it.
 */
#include "MapValidator.h"

#include <charconv>
#include <map>
#include <set>

namespace contentcheck {

namespace {

const char* const kSection = "maps";

// A layer name in neither this set nor the optional one is reported as unread, so a layer newly
// read by the stage must be entered in one of them.
const std::set<std::string> kRequiredLayers = {"Collision", "Steps", "Foreground", "Exit", "Road"};
const std::set<std::string> kOptionalLayers = {"Ignore", "OverTrap"};
const std::set<std::string> kRequiredGroups = {"Player", "set_Box", "set_Monster", "set_Board"};
const std::set<std::string> kOptionalGroups = {"tutorial", "set_DoorKey", "set_Door",
                                               "set_Warp", "set_Trap",    "set_MovingWalkway"};
// Groups whose objects cover an area. Each name must also stand in one of the two group sets
// above, since checkGroups leaves an unknown group before it looks at sizes.
const std::set<std::string> kRectangleGroups = {"set_DoorKey", "set_Door", "set_Warp", "set_Trap",
                                                "set_MovingWalkway"};

// Takes the whole text or nothing: "12a", " 12", "+12", an empty text and a number too big for int
// all fail, while "-3" passes. On "12a" out already holds 12, so the result must be tested before
// the value is used.
bool parseInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The match is exact, so "True" or "yes" is refused.
bool isBoolText(const std::string& s) {
    return s == "true" || s == "false" || s == "0" || s == "1";
}

// Reads typed properties of one object or tile and reports faults against its description.
class PropertyReader {
public:
    // Only the place text is owned; the properties and the findings are held by reference and must
    // outlive the reader.
    PropertyReader(const TmxProperties& props, std::string where, Findings& findings)
        : props_(props), where_(std::move(where)), findings_(findings) {}

    bool has(const std::string& name) const { return props_.count(name) != 0; }

    /// Int property; reports a missing required one, a declared type other than int, non-decimal text.
    std::optional<int> integer(const std::string& name, bool required) {
        auto it = props_.find(name);
        if (it == props_.end()) {
            if (required) {
                findings_.add(kSection, where_, "lacks the int property \"" + name + "\"");
            }
            return std::nullopt;
        }
        int value = 0;
        // A wrong declared type is reported but does not end the read: a property declared string
        // with the value 5 gives one finding and still returns 5. An empty type counts as
        // undeclared and passes.
        if (!it->second.type.empty() && it->second.type != "int") {
            findings_.add(kSection, where_,
                          "property \"" + name + "\" is declared " + it->second.type + ", not int");
        }
        // Unreadable text is a finding even for an optional property; only its absence is silent.
        if (!parseInt(it->second.value, value)) {
            findings_.add(kSection, where_,
                          "property \"" + name + "\" = '" + it->second.value + "' is no whole number");
            return std::nullopt;
        }
        return value;
    }

    // Follows the same steps as integer(). The callers here want only its findings and drop the
    // value.
    std::optional<bool> boolean(const std::string& name, bool required) {
        auto it = props_.find(name);
        if (it == props_.end()) {
            if (required) {
                findings_.add(kSection, where_, "lacks the bool property \"" + name + "\"");
            }
            return std::nullopt;
        }
        if (!it->second.type.empty() && it->second.type != "bool") {
            findings_.add(kSection, where_,
                          "property \"" + name + "\" is declared " + it->second.type + ", not bool");
        }
        if (!isBoolText(it->second.value)) {
            findings_.add(kSection, where_,
                          "property \"" + name + "\" = '" + it->second.value + "' is no bool");
            return std::nullopt;
        }
        return it->second.value == "true" || it->second.value == "1";
    }

    // Tests presence alone: neither the declared type nor an empty value is reported.
    std::optional<std::string> text(const std::string& name, bool required) {
        auto it = props_.find(name);
        if (it == props_.end()) {
            if (required) {
                findings_.add(kSection, where_, "lacks the string property \"" + name + "\"");
            }
            return std::nullopt;
        }
        return it->second.value;
    }

private:
    const TmxProperties& props_;
    std::string where_;
    Findings& findings_;
};

// The index counts from 0 in the order of the group's objects, so "set_Box[2]" is the third box.
std::string objectWhere(const StageMap& stage, const std::string& group, std::size_t index) {
    return stage.fileName + " " + group + "[" + std::to_string(index) + "]";
}

} // namespace

// stage.map must not be null, here and in the three passes, as each of them dereferences it
// without a test.
void MapValidator::check(const StageMap& stage, Findings& findings) const {
    const TmxMap& map = *stage.map;
    for (const std::string& e : map.errors()) {
        findings.add(kSection, stage.fileName, e);
    }
    // A map the game's reader refuses (not orthogonal, infinite, broken data...) is one finding above.
    if (!map.errors().empty()) {
        return;
    }
    // She steps 9 points a frame: thinner walls or floors can be stepped over.
    if (map.tileWidth < 9 || map.tileHeight < 9 || map.columns <= 0 || map.rows <= 0) {
        findings.add(kSection, stage.fileName, "has no usable size (tiles of at least 9 x 9 pixels)");
        return;
    }
    checkLayers(stage, findings);
    checkTilesets(stage, findings);
    checkGroups(stage, findings);
}

void MapValidator::checkLayers(const StageMap& stage, Findings& findings) const {
    const TmxMap& map = *stage.map;
    std::set<std::string> seen;
    // check() has already refused columns or rows of zero or less, so the cast cannot turn a
    // negative count into a huge one. A map of 40 x 20 must hold 800 tiles per layer.
    const std::size_t cells = static_cast<std::size_t>(map.columns) * map.rows;
    const int limit = map.gidLimit();
    for (const TmxLayer& l : map.layers) {
        std::string where = stage.fileName + " layer " + l.name;
        // A repeated layer is reported and then still checked like the first.
        if (!seen.insert(l.name).second) {
            findings.add(kSection, where, "appears twice");
        }
        if (kRequiredLayers.count(l.name) == 0 && kOptionalLayers.count(l.name) == 0) {
            findings.add(kSection, where, "is no layer the stage reads");
        }
        // Without CSV data the tile count and gids are not judged. The name is already in seen, so
        // the layer is not reported as lacking as well.
        if (l.encoding != "csv") {
            findings.add(kSection, where, "data is not CSV");
            continue;
        }
        if (l.gids.size() != cells) {
            findings.add(kSection, where,
                         "holds " + std::to_string(l.gids.size()) + " tiles, not " + std::to_string(cells));
        }
        // Collecting in a set gives one finding per distinct gid, in rising order, however many
        // cells use it. 0, the empty cell, is never negative and passes while the limit is above
        // it.
        std::set<int> bad;
        for (int gid : l.gids) {
            if (gid < 0 || gid >= limit) {
                bad.insert(gid);
            }
        }
        for (int gid : bad) {
            findings.add(kSection, where, "uses gid " + std::to_string(gid) + ", which no tileset defines");
        }
    }
    for (const std::string& hidden : map.hiddenLayers) {
        // Marks the hidden layer as seen, so a required one that is invisible gets this finding
        // alone and not "lacks the required layer" too.
        seen.insert(hidden);
        findings.add(kSection, stage.fileName + " layer " + hidden,
                     "is invisible in the file, so the map reader drops it");
    }
    for (const std::string& required : kRequiredLayers) {
        if (seen.count(required) == 0) {
            findings.add(kSection, stage.fileName, "lacks the required layer " + required);
        }
    }
    // Tile properties the walk reads: "type" on Steps and Ignore tiles, "waterfall_flag" on every
    // OverTrap tile that carries properties.
    for (const char* name : {"Steps", "Ignore", "OverTrap"}) {
        const TmxLayer* l = map.layer(name);
        if (l == nullptr) {
            continue;
        }
        // Each distinct tile is checked once, however often it is painted. Gid 0 is the empty cell
        // of the TMX format and has no properties to check.
        std::set<int> gids(l->gids.begin(), l->gids.end());
        gids.erase(0);
        for (int gid : gids) {
            std::string where = stage.fileName + " " + name + " tile gid " + std::to_string(gid);
            const TmxProperties* props = map.propertiesOf(gid);
            // A tile without properties is read as an empty set, so a Steps or Ignore tile then
            // gets the finding for its missing "type". It is static because the reader keeps a
            // reference to it.
            static const TmxProperties kNone;
            PropertyReader reader(props ? *props : kNone, where, findings);
            if (std::string(name) == "OverTrap") {
                if (props != nullptr) {
                    reader.boolean("waterfall_flag", true);
                }
            } else {
                reader.integer("type", true);
            }
        }
    }
}

void MapValidator::checkTilesets(const StageMap& stage, Findings& findings) const {
    const TmxMap& map = *stage.map;
    if (map.tilesets.empty()) {
        findings.add(kSection, stage.fileName, "has no tileset");
    }
    // For dungeon 3 this is "MapChip/Stage3".
    const std::string ownFolder = "MapChip/Stage" + std::to_string(stage.dungeon);
    for (const TmxTileset& t : map.tilesets) {
        if (t.image.empty()) {
            findings.add(kSection, stage.fileName, "a tileset names no picture");
            continue;
        }
        // Only the bare file name counts: "../Graphics/a.png" becomes "a.png", and the asset
        // index, not the path written in the map, tells which folder it lies in.
        std::string bare = std::filesystem::path(t.image).filename().string();
        std::optional<std::string> folder = assets_.folderOf(bare);
        if (!folder) {
            findings.add(kSection, stage.fileName, "tileset picture " + bare + " is missing");
        } else if (*folder != ownFolder && *folder != "MapChip/Graphics") {
            findings.add(kSection, stage.fileName,
                         "tileset picture " + bare + " lies in " + *folder + ", not in " + ownFolder +
                             " or MapChip/Graphics");
        }
    }
}

// Walks every object once, checking its own properties and filling the counters below; the rules
// on the whole map follow after the loop. Should a group name appear twice, both groups feed the
// same counters.
void MapValidator::checkGroups(const StageMap& stage, Findings& findings) const {
    const TmxMap& map = *stage.map;
    std::set<std::string> seen;
    std::set<int> boxIds;
    std::map<int, int> warpEnds;
    std::map<int, int> countablePerWorld; // world -> countable boxes there (0 = every world)
    int players = 0;
    for (const TmxGroup& g : map.groups) {
        if (!seen.insert(g.name).second) {
            findings.add(kSection, stage.fileName + " group " + g.name, "appears twice");
        }
        if (kRequiredGroups.count(g.name) == 0 && kOptionalGroups.count(g.name) == 0) {
            findings.add(kSection, stage.fileName + " group " + g.name, "is no group the stage reads");
            continue;
        }
        for (std::size_t i = 0; i < g.objects.size(); ++i) {
            const TmxObject& o = g.objects[i];
            std::string where = objectWhere(stage, g.name, i);
            PropertyReader p(o.properties, where, findings);
            if (kRectangleGroups.count(g.name) != 0 &&
                (!o.hasWidth || !o.hasHeight || o.width <= 0 || o.height <= 0)) {
                findings.add(kSection, where, "needs a width and a height");
            }
            // Objects of this group with another name are passed over; they neither count as a
            // player nor need flipX.
            if (g.name == "Player") {
                if (o.name == "Player") {
                    ++players;
                    p.boolean("flipX", true);
                }
            } else if (g.name == "set_Box") {
                // All five are read before any of them is judged, so each malformed one is
                // reported even when kind turns out to be missing.
                std::optional<int> id = p.integer("box_id", true);
                std::optional<int> kind = p.integer("kind", true);
                std::optional<int> item = p.integer("item_id", false);
                std::optional<int> from = p.integer("money_from", false);
                std::optional<int> to = p.integer("money_to", false);
                if (id && !boxIds.insert(*id).second) {
                    findings.add(kSection, where,
                                 "box_id " + std::to_string(*id) + " is used twice in the map");
                }
                // Without a kind there is no table to look in, and the box is not counted for the
                // completion meter.
                if (!kind) {
                    continue;
                }
                // A missing item_id becomes 0 and goes through the same lookup: a weapon box
                // without one is reported as "item_id 0 is no weapon of the seed", unless the seed
                // has an id 0.
                int itemId = item.value_or(0);
                auto needItem = [&](const std::set<int>& table, const char* what) {
                    if (table.count(itemId) == 0) {
                        findings.add(kSection, where,
                                     std::string("item_id ") + std::to_string(itemId) + " is no " + what +
                                         " of the seed");
                    }
                };
                switch (*kind) {
                case 0:
                    needItem(ids_.skills, "skill");
                    break;
                case 1:
                    needItem(ids_.arts, "weapon");
                    break;
                case 2:
                    needItem(ids_.protectors, "armour");
                    break;
                case 3:
                    // A missing bound counts as 0. With only money_to = 50 the test is 0 >= 50 and
                    // the box passes; with neither bound, or with 50 and 50, it is reported.
                    if (from.value_or(0) >= to.value_or(0)) {
                        findings.add(kSection, where, "money box needs money_from < money_to");
                    }
                    break;
                case 4:
                    needItem(ids_.ooparts, "relic");
                    break;
                case 5:
                    if (itemId != 1 && itemId != 2) {
                        findings.add(kSection, where, "random box item_id (drop group) must be 1 or 2");
                    }
                    break;
                default:
                    findings.add(kSection, where, "kind " + std::to_string(*kind) + " is none of 0-5");
                }
                // Kinds 0 to 3 count in every world, under key 0. A relic, kind 4, counts only in
                // the world it names, and not at all if world_id cannot be read. The random box,
                // kind 5, never counts.
                if (*kind == 4) {
                    if (std::optional<int> world = p.integer("world_id", true)) {
                        ++countablePerWorld[*world];
                    }
                } else if (*kind >= 0 && *kind <= 3) {
                    ++countablePerWorld[0];
                }
            } else if (g.name == "set_Monster") {
                p.text("type", true);
                p.boolean("flipX", false);
                std::optional<int> id = p.integer("id", true);
                // Id 9000 need not be in the seed: NameChecker::builtFrames treats it as a choice
                // among the ids 9001 to 9006.
                if (id && *id != 9000 && ids_.monsters.count(*id) == 0) {
                    findings.add(kSection, where,
                                 "monster id " + std::to_string(*id) + " is not in the seed");
                }
            } else if (g.name == "set_Board" || g.name == "tutorial") {
                const std::set<int>& table = g.name == "set_Board" ? ids_.boards : ids_.tutorials;
                std::optional<int> id = p.integer("id", true);
                if (id && table.count(*id) == 0) {
                    findings.add(kSection, where,
                                 (g.name == "set_Board" ? "board id " : "tutorial id ") +
                                     std::to_string(*id) + " is not in the seed");
                }
            } else if (g.name == "set_Warp") {
                if (std::optional<int> type = p.integer("type", true)) {
                    ++warpEnds[*type];
                }
            } else if (g.name == "set_Trap") {
                std::optional<int> type = p.integer("type", true);
                if (type && ids_.traps.count(*type) == 0) {
                    findings.add(kSection, where,
                                 "trap type " + std::to_string(*type) + " is not in the seed");
                }
            } else if (g.name == "set_MovingWalkway") {
                std::optional<int> type = p.integer("type", true);
                if (type && (*type < 1 || *type > 4)) {
                    findings.add(kSection, where,
                                 "walkway type " + std::to_string(*type) + " is none of 1-4");
                }
                p.boolean("flipX", false);
                p.boolean("flipY", false);
            }
        }
    }
    for (const std::string& required : kRequiredGroups) {
        if (seen.count(required) == 0) {
            findings.add(kSection, stage.fileName, "lacks the required group " + required);
        }
    }
    if (players != 1) {
        findings.add(kSection, stage.fileName,
                     "needs exactly one object named Player in group Player, has " + std::to_string(players));
    }
    // Only types that occur have an entry, so a map without warps passes, while one or three ends
    // of a type are reported.
    for (const auto& [type, ends] : warpEnds) {
        if (ends != 2) {
            findings.add(kSection, stage.fileName,
                         "warp type " + std::to_string(type) + " has " + std::to_string(ends) +
                             " ends, not 2");
        }
    }
    // The completion meter divides by the countable boxes of the world being played.
    std::set<int> worlds = stage.worlds;
    // With no world listed, the map's own world is used, or world 1 if that is 0.
    if (worlds.empty()) {
        worlds.insert(stage.world != 0 ? stage.world : 1);
    }
    for (int w : worlds) {
        // With two shared boxes and one relic in world 3, world 3 has 2 + 1 = 3 and world 1 has 2.
        // The test on w keeps the shared boxes from being added twice for world 0.
        int countable = countablePerWorld[0] + (w != 0 ? countablePerWorld[w] : 0);
        if (countable == 0) {
            findings.add(kSection, stage.fileName, "has no countable box in world " + std::to_string(w));
        }
    }
}

} // namespace contentcheck

/*
 * Turns a stage's numbers into a loaded tile map, and the map into plain lists of actor
 * parameters. The steps build on each other: a candidate list goes to loadMap, the map and its
 * file name go to isComplete, and then both go to readObjects. Nothing is kept between calls; the
 * file name travels beside the map so that log lines can name it. The group readers share one
 * pattern: forEachObject visits the objects in file order, hasAll turns away incomplete ones, and
 * the rest become spots whose positions already include the shift each kind of actor needs.
 */
#include "game/stage/StageMapReader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/tilemap/TileMapNode.h"
#include "game/app/TZMathUtils.h"

#include <initializer_list>

namespace {

constexpr const char* kTag = "stage-map";

/// Monsters stand this many layout points below their map point.
constexpr float kMonsterDrop = 10.0f;

/// The dungeon whose maps the viewers read from files of their own.
constexpr int kViewerVariantDungeon = 3;

// The stage calls into "Collision" and "Steps" without a null check, so a name dropped from this
// list can crash it on a map without that layer. "Ignore" and "OverTrap" are optional and
// therefore not listed.
const char* const kRequiredLayers[] = {"Collision", "Steps", "Foreground", "Exit", "Road"};
// These groups must exist even when they hold no objects. The other groups may be absent, which
// forEachObject treats as empty.
const char* const kRequiredGroups[] = {"Player", "set_Box", "set_Monster", "set_Board"};

/// Where an object sits in its file, for the log line of a skipped one.
struct ObjectPlace {
    // The file and group names are references, so a place is meant for use during the visit that
    // receives it and not for keeping.
    const std::string& file;
    const std::string& group;
    size_t index;
};

/// True when the object has every key with a value; otherwise logs the first one missing. Empty text
/// counts as missing: the reader gives every object a "type", empty when the file has none.
bool hasAll(const engine::TmxProperties& object, std::initializer_list<const char*> keys,
            const ObjectPlace& place) {
    for (const char* key : keys) {
        // The test is for text, not for a number: "0" passes, so an object at x 0 is kept.
        if (object.getString(key).empty()) {
            ENGINE_LOG_WARN(kTag, "%s: group \"%s\" object %zu has no \"%s\"; skipped", place.file.c_str(),
                            place.group.c_str(), place.index, key);
            return false;
        }
    }
    return true;
}

engine::Vec2 pointOf(const engine::TmxProperties& object) {
    return {object.getFloat("x"), object.getFloat("y")};
}

engine::Size sizeOf(const engine::TmxProperties& object) {
    return {object.getFloat("width"), object.getFloat("height")};
}

/// Walks the objects of a group (none when the group is absent) with their place for log lines.
template <class Visit>
void forEachObject(const engine::TileMapNode& map, const std::string& file, const char* name, Visit visit) {
    const engine::TmxObjectGroup* group = map.getObjectGroup(name);
    if (!group) {
        return;
    }
    for (size_t i = 0; i < group->objects.size(); ++i) {
        // A return inside the visitor ends this one visit only, so a skipped object does not stop
        // the rest. The index starts at 0 and counts skipped objects too.
        visit(group->objects[i], ObjectPlace{file, group->name, i});
    }
}

/// Keys, warps, floors and doors sit half their height below their map point.
std::vector<StageAreaSpot> readCentredAreas(const engine::TileMapNode& map, const std::string& file,
                                            const char* name, bool typed) {
    std::vector<StageAreaSpot> spots;
    forEachObject(map, file, name, [&](const engine::TmxProperties& object, const ObjectPlace& place) {
        // The type is checked second and only for typed groups; the short circuit keeps an object
        // with several gaps to a single log line.
        if (!hasAll(object, {"x", "y", "width", "height"}, place) ||
            (typed && !hasAll(object, {"type"}, place))) {
            return;
        }
        StageAreaSpot spot;
        spot.type = typed ? object.getInt("type") : 0;
        spot.size = sizeOf(object);
        spot.position = pointOf(object);
        // An object at y 200 with height 40 ends up at y 180.
        spot.position.y -= spot.size.height / 2.0f;
        spots.push_back(spot);
    });
    return spots;
}

std::vector<StageAreaSpot> readWalkways(const engine::TileMapNode& map, const std::string& file) {
    std::vector<StageAreaSpot> spots;
    forEachObject(map, file, "set_MovingWalkway",
                  [&](const engine::TmxProperties& object, const ObjectPlace& place) {
                      if (!hasAll(object, {"x", "y", "width", "height", "type"}, place)) {
                          return;
                      }
                      StageAreaSpot spot;
                      spot.type = object.getInt("type");
                      spot.size = sizeOf(object);
                      // The flips are optional: a walkway without them is kept, unflipped.
                      spot.flipX = object.getBool("flipX", false);
                      spot.flipY = object.getBool("flipY", false);
                      spot.position = pointOf(object);
                      // Up and down walkways stand on their bottom edge; sideways ones hang a full height
                      // lower.
                      if (spot.type != 1 && spot.type != 3) {
                          // A type 2 walkway at y 200 with height 32 ends up at y 168; type 1 or 3
                          // would stay at 200.
                          spot.position.y -= spot.size.height;
                      }
                      spots.push_back(spot);
                  });
    return spots;
}

std::vector<StageBoxSpot> readBoxes(const engine::TileMapNode& map, const std::string& file) {
    std::vector<StageBoxSpot> spots;
    forEachObject(map, file, "set_Box", [&](const engine::TmxProperties& object, const ObjectPlace& place) {
        if (!hasAll(object, {"box_id", "kind", "x", "y"}, place)) {
            return;
        }
        StageBoxSpot spot;
        spot.boxId = object.getInt("box_id");
        spot.kind = object.getInt("kind");
        // Checked before the relic's world, so a box of unknown kind is dropped with this line
        // alone.
        if (spot.kind < 0 || spot.kind > 5) {
            ENGINE_LOG_WARN(kTag, "%s: group \"%s\" object %zu has kind %d; skipped", file.c_str(),
                            place.group.c_str(), place.index, spot.kind);
            return;
        }
        // Only a relic has to name its world. The value is read for the other kinds as well, but
        // the stage compares it for relics only.
        if (spot.kind == 4 && !hasAll(object, {"world_id"}, place)) {
            return;
        }
        spot.worldId = object.getInt("world_id");
        spot.position = pointOf(object);
        // Item and money range are optional and become 0 when the map leaves them out.
        spot.itemId = object.getInt("item_id", 0);
        spot.moneyFrom = object.getInt("money_from", 0);
        spot.moneyTo = object.getInt("money_to", 0);
        spots.push_back(spot);
    });
    return spots;
}

std::vector<StageMonsterSpot> readMonsters(const engine::TileMapNode& map, const std::string& file,
                                           float posAdjust) {
    std::vector<StageMonsterSpot> spots;
    forEachObject(map, file, "set_Monster",
                  [&](const engine::TmxProperties& object, const ObjectPlace& place) {
                      if (!hasAll(object, {"type", "x", "y", "id"}, place)) {
                          return;
                      }
                      StageMonsterSpot spot;
                      spot.rank = object.getString("type");
                      spot.monsterId = object.getInt("id");
                      spot.position = pointOf(object);
                      // With a posAdjust of 2, a monster at y 300 is placed at y 280.
                      spot.position.y -= kMonsterDrop * posAdjust;
                      spot.flipX = object.getBool("flipX", false);
                      spots.push_back(spot);
                  });
    return spots;
}

// Signboards and tutorial marks share this reader; unlike areas and monsters, they stay exactly at
// their map point.
std::vector<StageMarkSpot> readMarks(const engine::TileMapNode& map, const std::string& file,
                                     const char* name) {
    std::vector<StageMarkSpot> spots;
    forEachObject(map, file, name, [&](const engine::TmxProperties& object, const ObjectPlace& place) {
        if (!hasAll(object, {"x", "y", "id"}, place)) {
            return;
        }
        spots.push_back({object.getInt("id"), pointOf(object)});
    });
    return spots;
}

/// Monster id 9000 is one of the six that follow it.
constexpr int kRandomMonsterId = 9000;
constexpr int kRandomMonsterCount = 6;

} // namespace

int StageMapReader::drawMonsterId(int mapMonsterId) {
    if (mapMonsterId != kRandomMonsterId) {
        return mapMonsterId;
    }
    // The draw counts from 0 to 5, so 0 gives 9001 and 5 gives 9006. Keep the result for each
    // monster, since asking again may give another id.
    return kRandomMonsterId + 1 + TZMathUtils::get_random_mt(kRandomMonsterCount);
}

std::vector<std::string> StageMapReader::candidateFiles(int world, int dungeon, int stage) {
    std::vector<std::string> files;
    if (world != 1) {
        // The world comes last in the name although it is the first parameter: world 2, dungeon 3,
        // stage 4 gives stage3_4_2.tmx.
        files.push_back(engine::formatString("stage%d_%d_%d.tmx", dungeon, stage, world));
    }
    files.push_back(engine::formatString("stage%d_%d.tmx", dungeon, stage));
    return files;
}

std::vector<std::string> StageMapReader::viewerCandidateFiles(int world, int dungeon, int stage) {
    // For dungeon 3 the list holds "_map" names only, so the viewers do not fall back to the file
    // that is played.
    if (dungeon != kViewerVariantDungeon) {
        return candidateFiles(world, dungeon, stage);
    }
    std::vector<std::string> files;
    if (world != 1) {
        files.push_back(engine::formatString("stage%d_%d_%d_map.tmx", dungeon, stage, world));
    }
    files.push_back(engine::formatString("stage%d_%d_map.tmx", dungeon, stage));
    return files;
}

engine::TileMapNode* StageMapReader::loadMap(const std::vector<std::string>& candidates,
                                             std::string& loadedFile) {
    std::string tried;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::string& file = candidates[i];
        // A world-specific file is optional: skip one that is not there without the reader's error
        // line, so only a real fault (or a missing last resort) is logged.
        const bool isLastResort = i + 1 == candidates.size();
        // A single candidate is the last resort from the start, so it goes straight to create
        // without this check.
        if (!isLastResort && !engine::FileUtils::getInstance()->isFileExist(file)) {
            tried += tried.empty() ? file : ", " + file;
            continue;
        }
        // A file that exists but does not load also passes the turn to the next candidate.
        if (engine::TileMapNode* map = engine::TileMapNode::create(file)) {
            loadedFile = file;
            return map;
        }
        tried += tried.empty() ? file : ", " + file;
    }
    // Clears whatever the caller's string held before, so no stale file name goes with a null map.
    loadedFile.clear();
    ENGINE_LOG_ERROR(kTag, "no stage map could be loaded; tried %s", tried.c_str());
    return nullptr;
}

bool StageMapReader::isComplete(const engine::TileMapNode& map, const std::string& file) {
    std::string missing;
    // Gaps are gathered into one text instead of returning at the first, so a single log line
    // lists them all.
    auto note = [&missing](const std::string& what) { missing += missing.empty() ? what : ", " + what; };
    for (const char* layer : kRequiredLayers) {
        if (!map.getLayer(layer)) {
            note(engine::formatString("layer \"%s\"", layer));
        }
    }
    for (const char* group : kRequiredGroups) {
        if (!map.getObjectGroup(group)) {
            note(engine::formatString("group \"%s\"", group));
        }
    }
    const engine::TmxObjectGroup* players = map.getObjectGroup("Player");
    const engine::TmxProperties* player = players ? players->getObject("Player") : nullptr;
    // Checked only when the group exists; a missing "Player" group was already noted by the loop
    // above.
    if (players && (!player || !player->has("x") || !player->has("y"))) {
        note("an object \"Player\" with \"x\" and \"y\"");
    }
    if (missing.empty()) {
        return true;
    }
    ENGINE_LOG_ERROR(kTag, "%s cannot be played: it lacks %s", file.c_str(), missing.c_str());
    return false;
}

StageMapObjects StageMapReader::readObjects(const engine::TileMapNode& map, const std::string& file,
                                            float posAdjust, bool withTutorials) {
    StageMapObjects objects;
    const engine::TmxObjectGroup* players = map.getObjectGroup("Player");
    // Without a "Player" object the spot keeps its defaults, which matters only for a map that did
    // not pass isComplete.
    if (const engine::TmxProperties* player = players ? players->getObject("Player") : nullptr) {
        objects.player.position = pointOf(*player);
        objects.player.flipX = player->getBool("flipX", false);
    }
    // The last argument says whether "type" is required; keys and doors have no type and get 0.
    objects.keys = readCentredAreas(map, file, "set_DoorKey", false);
    objects.boxes = readBoxes(map, file);
    objects.warps = readCentredAreas(map, file, "set_Warp", true);
    objects.monsters = readMonsters(map, file, posAdjust);
    objects.boards = readMarks(map, file, "set_Board");
    if (withTutorials) {
        objects.tutorials = readMarks(map, file, "tutorial");
    }
    objects.traps = readCentredAreas(map, file, "set_Trap", true);
    objects.walkways = readWalkways(map, file);
    objects.doors = readCentredAreas(map, file, "set_Door", false);
    return objects;
}

/*
 * Plays the heroine's walk through a stage frame by frame to find out whether she reaches the
 * Exit. run first turns the map's objects into warps, walkways, doors and keys, then repeats one
 * frame: work out the next position, test it against the map in a fixed order, and let the first
 * rule that settles the move end the frame. Ground translates between points with y upward and
 * tile rows counted from the top. All state is local to run, so runs don't affect one another, and
 * every ending except the Exit sets result.problem.
 */
#include "WalkSimulator.h"

#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace contentcheck {

namespace {

constexpr double kStep = 9.0;          // sideways step per frame, points
constexpr double kFall = 10.0;         // falling step per frame
constexpr double kWaterDivisor = 2.0;  // water halves both steps
constexpr double kWaterfallRate = 1.5; // a waterfall speeds the fall up
constexpr double kWalkwayVertical = 10.0;
constexpr double kHeroineHeight = 32.0; // her unscaled frame height (all looks share one size)
constexpr int kWarpFrames = 60;         // the warp animation, 1.0 s
constexpr double kOnStepInset = 0.05;   // she stands this far under a step's top

// The trace and the loop key print these as numbers, so reordering them changes what a trace line
// means.
enum class Status { Running, Falling, Standing, TumbleSideways, TumbleUpDown };

// x and y are the left and bottom edges. All four edges count as inside, so two touching
// rectangles both contain a point on their shared edge.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct Warp {
    Rect rect;
    int type = 0;
    double nodeX = 0, nodeY = 0;
};

struct Walkway {
    Rect rect;
    int type = 2;
    bool flipX = false, flipY = false;
};

// Serves for doors and keys alike: alive turns false once the door is opened or the key is taken,
// and neither comes back during a run.
struct Gate {
    Rect rect;
    bool alive = true;
};

// A missing property is false; any text other than "0" and "false" is true.
bool boolValue(const TmxProperties& p, const std::string& name) {
    auto it = p.find(name);
    return it != p.end() && it->second.value != "0" && it->second.value != "false";
}

// The fallback stands in only for a missing property; text that does not start with a number gives
// 0 through atoi.
int intValue(const TmxProperties& p, const std::string& name, int fallback) {
    auto it = p.find(name);
    return it == p.end() ? fallback : std::atoi(it->second.value.c_str());
}

// The map in the stage's terms: points with y upward from the bottom edge.
class Ground {
public:
    // Keeps a reference to the map and pointers into its layers, so the map must outlive it
    // unchanged. A layer the map lacks is nullptr, which gidAt reads as gid 0 everywhere.
    explicit Ground(const TmxMap& m)
        : map(m), height(double(m.rows) * m.tileHeight), collision(m.layer("Collision")),
          steps(m.layer("Steps")), exitLayer(m.layer("Exit")), road(m.layer("Road")),
          ignore(m.layer("Ignore")), overTrap(m.layer("OverTrap")) {}

    // trunc rounds toward zero, so with 32-point tiles x = -5 still gives column 0, and -1 starts
    // at x = -32.
    int column(double x) const { return int(std::trunc(x / map.tileWidth)); }
    // A y exactly on a border belongs to the row below it: at height 320 with 32-point tiles, y =
    // 224 gives row 3. That is how someone standing on top of a tile finds that tile at her own
    // row.
    int row(double y) const { return int(std::trunc((height - y) / map.tileHeight)); }
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < map.columns && r < map.rows; }
    int at(const TmxLayer* l, int c, int r) const { return map.gidAt(l, c, r); }
    int tileType(int gid) const {
        const TmxProperties* p = map.propertiesOf(gid);
        return p != nullptr ? intValue(*p, "type", 0) : 0;
    }
    // Lower edge (y) of a tile row.
    double rowBottom(int r) const { return height - double(r + 1) * map.tileHeight; }

    // Object rectangle in points from the TMX attributes (left, bottom, width, height).
    Rect objectRect(const TmxGroup& g, const TmxObject& o) const {
        // TMX y runs down from the top to the object's upper edge, so its height comes off as
        // well: at height 320, y 64 and height 32 give a bottom edge of 224.
        return Rect{o.x + g.offsetX * map.tileWidth, height - o.y - g.offsetY * map.tileHeight - o.height,
                    o.width, o.height};
    }

    const TmxMap& map;
    double height;
    const TmxLayer *collision, *steps, *exitLayer, *road, *ignore, *overTrap;
};

} // namespace

WalkResult WalkSimulator::run(const TmxMap& map, std::vector<std::string>* trace) const {
    WalkResult result;
    Ground ground(map);
    // Ignore and OverTrap may be missing; their uses below test for that. The tile sizes must be
    // positive because column and row divide by them.
    if (!ground.collision || !ground.steps || !ground.exitLayer || !ground.road || map.tileWidth <= 0 ||
        map.tileHeight <= 0) {
        result.problem = "the map lacks a layer the walk needs";
        return result;
    }

    // Start: the Player object.
    double x = 0, y = 0;
    bool facingLeft = false, started = false;
    std::vector<Warp> warps;
    std::vector<Walkway> walkways;
    std::vector<Gate> doors, keys;
    for (const TmxGroup& g : map.groups) {
        for (const TmxObject& o : g.objects) {
            Rect r = ground.objectRect(g, o);
            // Only the first Player object sets the start, at its lower left corner.
            if (g.name == "Player" && o.name == "Player" && !started) {
                x = r.x;
                y = r.y;
                facingLeft = boolValue(o.properties, "flipX");
                started = true;
            } else if (g.name == "set_Warp") {
                // Warp node at (x, y - h/2); its collision rectangle starts at the node.
                Warp w{Rect{r.x, r.y - r.h / 2, r.w, r.h}, intValue(o.properties, "type", 0), r.x,
                       r.y - r.h / 2};
                warps.push_back(w);
            } else if (g.name == "set_MovingWalkway") {
                Walkway w;
                w.type = intValue(o.properties, "type", 2);
                w.flipX = boolValue(o.properties, "flipX");
                w.flipY = boolValue(o.properties, "flipY");
                bool vertical = w.type == 1 || w.type == 3;
                // r.y is the object's bottom edge. Vertical walkways keep it; the others lie one
                // full height lower.
                w.rect = Rect{r.x, vertical ? r.y : r.y - r.h, r.w, r.h};
                if (w.type == 1) {
                    // Type 1 reaches one width further down and half a width further up: a width
                    // of 32 turns 100 to 196 into 68 to 212.
                    w.rect.y -= r.w;
                    w.rect.h += 1.5 * r.w;
                }
                walkways.push_back(w);
            } else if (g.name == "set_Door") {
                doors.push_back(Gate{r});
            } else if (g.name == "set_DoorKey") {
                keys.push_back(Gate{r});
            }
        }
    }
    if (!started) {
        result.problem = "the map has no Player object";
        return result;
    }

    Status status = Status::Standing;
    bool inWater = false, inWaterfall = false, upsideDown = false;
    int stepUpCount = 0, keyCount = 0, warpIndex = -1, walkwayType = 0, underwater = 0;
    std::unordered_set<std::string> seen;

    // A step in water is 4.5 points, but while she falls the look-ahead keeps the full 9.
    auto stepX = [&] {
        double s = facingLeft ? -kStep : kStep;
        return (inWater && status != Status::Falling) ? s / kWaterDivisor : s;
    };
    // Waterfall is tested first because inWater is set there too: the steps are -15 in a
    // waterfall, -5 in water and -10 in air.
    auto fallStep = [&] {
        if (inWaterfall) {
            return -kFall * kWaterfallRate;
        }
        return inWater ? -kFall / kWaterDivisor : -kFall;
    };
    // A Steps tile fits her facing: "type" 0 while she faces left, any other while she faces right.
    auto fits = [&](int gid) { return (ground.tileType(gid) == 0) == facingLeft; };
    // An Ignore tile applies the other way round.
    auto applies = [&](int gid) { return (ground.tileType(gid) == 0) != facingLeft; };

    int frame = 0;
    while (frame < budget_) {
        ++frame;
        // A state met before means the walk goes round for ever.
        char key[256];
        // The key must hold every variable that steers the next frame, since equal keys are taken
        // to mean an equal future. A new state variable belongs here too, or a walk that is still
        // making progress could be called a loop. The underwater counter stays out: it steers
        // nothing, and as it grows it would hide a loop in water.
        std::snprintf(key, sizeof key, "%.3f %.3f %d %d %d %d %d %d %d %d %d", x, y, int(facingLeft),
                      int(status), int(inWater), int(inWaterfall), stepUpCount, keyCount, warpIndex,
                      walkwayType, int(upsideDown));
        std::string state = key;
        for (const Gate& g : doors) {
            state += g.alive ? '1' : '0';
        }
        for (const Gate& g : keys) {
            state += g.alive ? '1' : '0';
        }
        if (!seen.insert(state).second) {
            result.frames = frame;
            result.problem = "she walks in a loop that never reaches the Exit (at column " +
                             std::to_string(ground.column(x)) + ", row " + std::to_string(ground.row(y)) +
                             ")";
            return result;
        }
        // Uses inWater as the previous frame left it and counts frames in a row; one frame out of
        // water starts again at 0.
        underwater = inWater ? underwater + 1 : 0;
        result.longestUnderwater = std::max(result.longestUnderwater, underwater);

        // The next position is tested even while she falls, so the tile looked at is one step
        // ahead of her although x stays put.
        double nx = x + stepX(), ny = y;
        int c = ground.column(nx), r = ground.row(ny);
        if (trace != nullptr) {
            char line[160];
            std::snprintf(line, sizeof line, "frame %d x %.2f y %.2f tile %d,%d %s status %d water %d", frame,
                          x, y, c, r, facingLeft ? "left" : "right", int(status), int(inWater));
            trace->push_back(line);
        }
        // Comes before all other rules, as every layer reads 0 outside the map and she would
        // otherwise keep falling until the budget ran out.
        if (!ground.inside(c, r)) {
            result.frames = frame;
            result.problem =
                std::string(r >= map.rows ? "she falls off the bottom of the map" : "she leaves the map") +
                " at column " + std::to_string(c) + ", row " + std::to_string(r);
            return result;
        }

        // Warps: tested at the next position while she walks, at her own while falling or standing.
        if (!warps.empty()) {
            bool useNext = status != Status::Falling && status != Status::Standing;
            double tx = useNext ? nx : x, ty = useNext ? ny : y;
            int hit = -1;
            for (std::size_t i = 0; i < warps.size() && hit < 0; ++i) {
                if (warps[i].rect.contains(tx, ty)) {
                    hit = int(i);
                }
            }
            if (hit < 0) {
                // Being clear of every warp arms them again. Until then warpIndex names the warp
                // she arrived at, which keeps it from sending her straight back.
                warpIndex = -1;
            } else if (hit != warpIndex) {
                bool warped = false;
                for (std::size_t j = 0; j < warps.size() && !warped; ++j) {
                    // The partner is the first other warp of the same type: of three alike, the
                    // first leads to the second, and both others lead to the first. Without a
                    // partner the frame simply goes on.
                    if (int(j) != hit && warps[j].type == warps[hit].type) {
                        warpIndex = int(j);
                        x = warps[j].nodeX;
                        y = warps[j].nodeY + kHeroineHeight / 3;
                        status = Status::Standing;
                        // Together with the frame already counted, a warp costs 61 frames, which
                        // may carry the count past the budget.
                        frame += kWarpFrames;
                        warped = true;
                        ++result.warpsTaken;
                    }
                }
                if (warped) {
                    continue;
                }
            }
        }

        // Moving walkways carry her; the walk step is cancelled.
        {
            bool found = false;
            const Walkway* ride = nullptr;
            double sx = 0, sy = 0;
            for (const Walkway& w : walkways) {
                // walkwayType still holds the type ridden last. Where walkways overlap, one of
                // another type replaces the match found so far and one of the same type does not,
                // so passing from type 2 to type 1 works in either list order.
                if (!w.rect.contains(nx, ny) || (found && w.type == walkwayType)) {
                    continue;
                }
                sx = sy = 0;
                // Undoes the walk step, so that only the last match moves her; later walkways are
                // then tested at her present position.
                nx = x;
                ny = y;
                switch (w.type) {
                case 1:
                    sy = kWalkwayVertical;
                    break;
                case 3:
                    sy = -kWalkwayVertical;
                    break;
                case 4:
                    sx = -kStep;
                    break;
                default:
                    sx = kStep;
                }
                ride = &w;
                found = true;
            }
            if (found) {
                ++result.walkwayFrames;
                nx += sx;
                ny += sy;
                Status wanted =
                    (ride->type == 1 || ride->type == 3) ? Status::TumbleUpDown : Status::TumbleSideways;
                walkwayType = ride->type;
                // Turning and shifting happen only on entering this kind of tumble. Going from
                // type 2 to type 4 keeps the status, so she is carried left without being turned.
                if (status != wanted) {
                    status = wanted;
                    if (wanted == Status::TumbleSideways) {
                        if ((facingLeft && ride->type != 4) || (!facingLeft && ride->type == 4)) {
                            facingLeft = !facingLeft;
                        }
                    } else if (ride->type == 1 && (ride->flipX || (facingLeft && upsideDown))) {
                        facingLeft = !facingLeft;
                    }
                    upsideDown = ride->flipY;
                    if (ride->flipX) {
                        // Puts her 28.8 points right of the walkway's left edge; the other branch
                        // puts her 27.2 points above its bottom edge.
                        nx = ride->rect.x + 0.9 * kHeroineHeight;
                    } else if (!ride->flipY && ride->type != 1 && ride->type != 3) {
                        ny = ride->rect.y + 0.85 * kHeroineHeight;
                    }
                }
                x = nx;
                y = ny;
                // While she is carried, no water, key, step, door, wall or Exit is looked at.
                continue;
            }
        }

        // Water: the tile above her next tile.
        if (ground.overTrap != nullptr) {
            int g = ground.at(ground.overTrap, c, r - 1);
            bool fall = false;
            if (g == 0) {
                inWater = false;
            } else {
                const TmxProperties* p = map.propertiesOf(g);
                if (p != nullptr) {
                    fall = boolValue(*p, "waterfall_flag");
                }
                inWater = true;
            }
            // Must be set before fallStep is called, which reads it to choose the faster fall.
            inWaterfall = fall;
            if (fall) {
                y = ny + fallStep();
                status = Status::Falling;
                upsideDown = false;
                continue;
            }
        }

        // Keys: one per frame.
        for (Gate& k : keys) {
            // Keys come before doors, so one taken in this frame can open a door in the same
            // frame. Any key fits any door.
            if (k.alive && k.rect.contains(nx, ny)) {
                k.alive = false;
                ++keyCount;
                ++result.keysTaken;
                break;
            }
        }

        // Steps ahead (the tile above the next tile) and the step she stands on.
        bool ignoreRoad = ground.ignore != nullptr && ground.at(ground.ignore, c, r) != 0 &&
                          applies(ground.at(ground.ignore, c, r));
        if (int g = ground.at(ground.steps, c, r - 1); g != 0) {
            if (fits(g)) {
                double top = ground.rowBottom(r - 1), h = map.tileHeight;
                double d = inWater ? 12 : 4;
                nx = x;
                // Starts the climb without moving sideways. With 32-point tiles and top at 96, she
                // goes to 104 on dry ground, then two more rises of 8 bring her to 120. In water
                // there are seven rises of a twelfth of a tile in all.
                ny = ny > top - h ? top + h / d : ny + h / d;
                stepUpCount = inWater ? 6 : 2;
                ++result.stepsClimbed;
            }
            // A step that does not fit her facing lets her walk on at the same height; either way
            // the frame ends before walls, Exit and road are tested.
            x = nx;
            y = ny;
            continue;
        }
        if (int g = ground.at(ground.steps, c, r); g != 0 && fits(g)) {
            double bottom = ground.rowBottom(r), h = map.tileHeight;
            if (stepUpCount <= 0) {
                // With the climb used up, she is set just under the tile's top, from 120 to 127.95
                // in the example above, and moves sideways again.
                ny = bottom + h - kOnStepInset;
                status = Status::Running;
            } else {
                nx = x;
                ny += h / (inWater ? 12 : 4);
                --stepUpCount;
            }
            x = nx;
            y = ny;
            continue;
        }

        // Locked doors and walls turn her round.
        bool blocked = false;
        for (Gate& d : doors) {
            if (d.alive && d.rect.contains(nx, ny)) {
                if (keyCount > 0) {
                    // An opened door uses up one key and does not stop her: the same frame goes on
                    // to the wall test.
                    d.alive = false;
                    --keyCount;
                    ++result.doorsOpened;
                } else {
                    blocked = true;
                }
                break;
            }
        }
        if (blocked || ground.at(ground.collision, c, r) != 0) {
            facingLeft = !facingLeft;
            ++result.turns;
            // Starts from x, not nx, and stepX already sees the new facing: from x = 100 going
            // right, a wall at 109 sends her to 91.
            x = x + stepX();
            continue;
        }

        // Goal, road or fall.
        if (ground.at(ground.exitLayer, c, r) != 0) {
            result.reachedExit = true;
            result.frames = frame;
            result.exitColumn = c;
            result.exitRow = r;
            return result;
        }
        if (!ignoreRoad && ground.at(ground.road, c, r) != 0) {
            status = Status::Running;
            // She keeps the height at which she met the road: falling from 67 to 57 onto a tile
            // whose top is at 64, she walks on at 57.
            x = nx;
            y = ny;
        } else {
            status = Status::Falling;
            upsideDown = false;
            // Only y changes, so she drops straight down until a later frame finds road or another
            // rule applies.
            y = ny + fallStep();
        }
    }
    result.frames = frame;
    result.problem = "the Exit is not reached within " + std::to_string(budget_) + " frames";
    return result;
}

} // namespace contentcheck

// Stage-actor figures, printed next to their targets. Run: build/<dir>/bench/actors/actors_bench
//   - a stage-like frame: a 120 x 40 tile map node, 100 monsters (10 in their battle cycles, the rest
//     patrolling), 200 shots in flight, 300 map objects of every kind each tested once a frame with a
//     rectangle or point, 20 floating numbers in flight and the HUD widgets updated every frame,
//     driven in the order of the play loop: the actors' own calls per frame (median), 7,200 frames on
//     the null renderer, and whole frames on the headless software renderer at 640 x 1136;
//   - creating the actors of a large stage, each reading its row through the data layer, with and
//     without one connection scope over the whole building (as the stage building holds one);
//   - one floating number once its font size has been used.
// The heroine is not part of these figures: she comes with her own bench.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/TileMapNode.h"
#include "engine/tilemap/TmxReader.h"
#include "game/app/AssetFolders.h"
#include "game/app/GameApplication.h"
#include "game/app/RandomSource.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/SqlHelper.h"
#include "game/stage/actors/BoardObject.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/Bullet.h"
#include "game/stage/actors/CompleteBox.h"
#include "game/stage/actors/DoorKeyObject.h"
#include "game/stage/actors/DoorObject.h"
#include "game/stage/actors/HpObject.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/MovingWalkwayObject.h"
#include "game/stage/actors/OxygenGauge.h"
#include "game/stage/actors/SimpleGaugeObject.h"
#include "game/stage/actors/SkillObject.h"
#include "game/stage/actors/TrapObject.h"
#include "game/stage/actors/TutorialObject.h"
#include "game/stage/actors/WarpObject.h"
#include "support/GameBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gamebench::median;
using gamebench::report;

using Clock = std::chrono::steady_clock;
using engine::RefPtr;
using engine::Vec2;

// The map text in makeMap() spells out 120, 40 and 32 as literals, and playFrame() has its own 32,
// so these sizes have to change together with them. The four bands of Stage::spot() also assume 40
// rows, ten to a band.
constexpr int kMapColumns = 120;
constexpr int kMapRows = 40;
constexpr float kTile = 32.0f;
constexpr int kMonsters = 100;
// Battles are picked by index: monsters[0] to monsters[kFighting - 1] fight and the rest walk. The
// loops in playFrame() index without a check, so this must not exceed kMonsters.
constexpr int kFighting = 10;
constexpr int kShots = 200;
constexpr int kNumbers = 20;
// At 60 frames a second this is 120 seconds of play. The real-time factor and the printed label in
// stageOnTheNullRenderer() carry 120 and 7,200 as literals, so they need the same change.
constexpr int kStageFrames = 7200;

/// An item of each box kind that the catalogue holds (0 skill ... 4 relic; 5 a random group).
constexpr int kBoxItems[] = {1, 156, 43, 0, 900, 1};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The game's search paths over the scratch save's asset root, its catalogue and lottery tables.
void prepareFiles(GameApplication& app) {
    // Called once, by the first stage; the two later ones rely on the search paths, the lottery
    // tables and the SqlHelper instance still being in place.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* search : kAssetFolders) {
        files->addSearchPath(search);
    }
    // The result is dropped: the call is there so that the instance exists before any clock
    // starts.
    SqlHelper::getInstance();
    app.buildLotteryTables();
    // A fixed seed starts each run of the bench from the same random sequence. The later stages do
    // not seed again, so their draws depend on what ran before them.
    RandomSource::seed(7);
}

// main() destroys the frame and texture caches after each stage, so each stage calls this again
// once its own director exists, and before it starts timing.
void loadSheets() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(GameApplication::kCommonSheet);
    frames->addSpriteFramesWithFile("texture_stage_1.plist");
    frames->addSpriteFramesWithFile("monster_stage_1.plist");
}

/// A 120 x 40 map of the first dungeon's tiles: a floor row every tenth row.
engine::TileMapNode* makeMap() {
    // The cells are written in reading order, row by row. Rows 9, 19, 29 and 39 hold tile 2 and
    // all others 0, which in TMX means an empty cell, so 4 x 120 = 480 of the 4,800 cells are
    // filled.
    std::string csv;
    for (int row = 0; row < kMapRows; ++row) {
        for (int column = 0; column < kMapColumns; ++column) {
            csv += row % 10 == 9 ? "2" : "0";
            // Each cell is followed by a comma, also at the end of a row, except the very last
            // one; a trailing comma would stand for one more cell.
            csv += row == kMapRows - 1 && column == kMapColumns - 1 ? "" : ",";
        }
        csv += "\n";
    }
    // The tile set starts at id 1, so the 2 in the data is its second tile. The image width
    // follows from the columns: 11 x 32 = 352.
    std::string tmx = "<?xml version=\"1.0\"?><map version=\"1.10\" orientation=\"orthogonal\" "
                      "renderorder=\"right-down\" width=\"120\" height=\"40\" tilewidth=\"32\" "
                      "tileheight=\"32\" infinite=\"0\"><tileset firstgid=\"1\" name=\"mapchip_1\" "
                      "tilewidth=\"32\" tileheight=\"32\" tilecount=\"11\" columns=\"11\"><image "
                      "source=\"mapchip_1.png\" width=\"352\" height=\"32\"/></tileset><layer id=\"1\" "
                      "name=\"Road\" width=\"120\" height=\"40\"><data encoding=\"csv\">" +
                      csv + "</data></layer></map>";
    auto data =
        engine::TmxReader::parse(tmx, engine::FileUtils::getInstance()->fullPathForFilename("mapchip_1.png"));
    return data ? engine::TileMapNode::createWithData(data) : nullptr;
}

/// A stage's actors on a map, driven frame by frame as the play loop drives them.
struct Stage {
    // Plain pointers: the running scene is kept by the director and the map by the scene, so both
    // are valid only until tearDown().
    engine::Scene* scene = nullptr;
    engine::TileMapNode* map = nullptr;
    // The lists hold counted references, so an actor that has left the node tree can still be
    // asked about its state, as playFrame() does with shots that have no parent any more.
    std::vector<RefPtr<MonsterObject>> monsters;
    std::vector<RefPtr<Bullet>> shots;
    std::vector<RefPtr<BoxObject>> boxes;
    std::vector<RefPtr<BoardObject>> boards;
    std::vector<RefPtr<TutorialObject>> tutorials;
    std::vector<RefPtr<DoorKeyObject>> keys;
    std::vector<RefPtr<DoorObject>> doors;
    std::vector<RefPtr<WarpObject>> warps;
    std::vector<RefPtr<TrapObject>> traps;
    std::vector<RefPtr<MovingWalkwayObject>> walkways;
    std::vector<RefPtr<HpObject>> numbers;
    RefPtr<OxygenGauge> oxygen;
    RefPtr<CompleteBox> completion;
    std::vector<RefPtr<SkillObject>> skills;
    // Drives every cycle in playFrame(), which raises it before use, so the first frame played is
    // 1.
    int frame = 0;
    int answers = 0; ///< kept so that no test is optimised away

    /// A map point on row band `band` (of 4) at column `i`.
    static Vec2 spot(int i, int band) {
        // Columns wrap at the map's width, while the band is not checked. For example spot(130, 2)
        // gives column 10, so x = 320, and y = 21 x 32 = 672.
        return {float(i % kMapColumns) * kTile, float(band * 10 + 1) * kTile};
    }

    // Sets the position again after creation, adds the object to the map and keeps a reference in
    // the list for the tests of playFrame(). Boxes, boards, tutorials and monsters do not pass
    // through here and stand where their create() put them.
    template <typename T> void place(std::vector<RefPtr<T>>& list, T* object, Vec2 point, int z) {
        object->setPosition(point);
        map->addChild(object, z);
        list.emplace_back(object);
    }

    // Works on the current director, so the caller must have created it and loaded the sheets. The
    // scene is already running when the actors are added to it.
    void build() {
        scene = engine::Scene::create();
        map = makeMap();
        scene->addChild(map);
        engine::Director::getInstance()->runWithScene(scene);
        for (int i = 0; i < kMonsters; ++i) {
            // Monsters fill columns 0 to 99 of band 0 and take the ids 101 to 106 in turn.
            MonsterObject* monster =
                MonsterObject::create(1.0f, 1.0f, "Normal", 101 + i % 6, spot(i, 0), i % 2 == 0);
            map->addChild(monster, 35);
            monsters.emplace_back(monster);
            if (i < kFighting) {
                monster->startAttackAction(monster->getSprite()->getPositionX() + 50.0f);
            }
        }
        // Boxes take columns 0, 3, 6 and so on, boards the column after each. The kind i % 6 is
        // also the index into kBoxItems, which keeps kind and item matched. With the 20 tutorials
        // and the 5 x 40 objects placed below, 40 + 40 + 20 + 200 makes the 300 map objects.
        for (int i = 0; i < 40; ++i) {
            BoxObject* box =
                BoxObject::create(1, 1.5f, i, i % 6, kBoxItems[i % 6], spot(i * 3, 1), 10, 100, i % 2 == 0);
            map->addChild(box, 20);
            boxes.emplace_back(box);
            BoardObject* board = BoardObject::create(1 + i % 5, spot(i * 3 + 1, 1));
            map->addChild(board, 40);
            boards.emplace_back(board);
        }
        for (int i = 0; i < 20; ++i) {
            TutorialObject* mark = TutorialObject::create(1 + i % 5, spot(i * 5 + 2, 1));
            map->addChild(mark, 40);
            tutorials.emplace_back(mark);
        }
        engine::Size square(kTile, kTile);
        // These five lists grow together and end with the same length; playFrame() relies on that
        // when it walks them all with the index of the keys. Steps of three columns keep the
        // starting points within a band apart.
        for (int i = 0; i < 40; ++i) {
            place(keys, DoorKeyObject::create(square, spot(i * 3, 2)), spot(i * 3, 2), 10);
            place(doors, DoorObject::create({kTile, 2 * kTile}, spot(i * 3 + 1, 2)), spot(i * 3 + 1, 2), 10);
            place(warps, WarpObject::create(1 + i % 3, square, spot(i * 3 + 2, 2)), spot(i * 3 + 2, 2), 50);
            place(traps, TrapObject::create(1 + i % 3, {3 * kTile, kTile}, spot(i * 3, 3)), spot(i * 3, 3),
                  10);
            place(walkways,
                  MovingWalkwayObject::create(MovingWalkwayType(1 + i % 4), {kTile, 4 * kTile},
                                              spot(i * 3 + 1, 3), i % 2 == 0, false),
                  spot(i * 3 + 1, 3), 10);
        }
        // The HUD widgets are children of the scene, not of the map.
        oxygen = OxygenGauge::create();
        scene->addChild(oxygen.get(), 160);
        completion = CompleteBox::create(COMPLETE_BOX_TYPE_NORMAL);
        scene->addChild(completion.get(), 160);
        for (int i = 0; i < 3; ++i) {
            SkillObject* skill = SkillObject::create();
            skill->setPosition(160.0f + 160.0f * float(i), 120.0f);
            scene->addChild(skill, 160);
            skill->setup(true, 1 + i);
            skills.emplace_back(skill);
        }
        // The list is still empty here, so going up from 0 makes each call of shoot() append its
        // own slot.
        for (int i = 0; i < kShots; ++i) {
            shoot(i);
        }
    }

    // Fires the shot of slot i: a slot in use gets the new shot and lets go of the old one,
    // otherwise the shot is appended, so i may be at most the size of the list. Steps of 7 columns
    // share no factor with 120, so shots 0 to 119 all start in different columns and shot 120 is
    // back at column 0. They start in the monsters' band.
    void shoot(int i) {
        Bullet* shot = Bullet::create(i % 2 == 0, 1.0f + float(i % 3), "monster_bullet104.png");
        shot->setPosition(spot(i * 7, 0) + Vec2(0.0f, 20.0f));
        map->addChild(shot, 36);
        if (size_t(i) < shots.size()) {
            shots[size_t(i)] = shot;
        } else {
            shots.emplace_back(shot);
        }
    }

    /// One play frame of the actors, in the play loop's order: shots, battles, walking monsters, the
    /// map-object tests with the heroine's rectangle and point, the end-of-frame turns, the HUD.
    void playFrame() {
        ++frame;
        Vec2 hero(float(frame % (kMapColumns * 32)), 5.5f * kTile); // between the object bands
        engine::Rect heroRect(hero.x - 16.0f, hero.y, 32.0f, 48.0f);

        // Shots: each against the heroine and the monsters in battle; a shot that left is fired again.
        for (size_t i = 0; i < shots.size(); ++i) {
            Bullet* shot = shots[i].get();
            // shoot() replaces the reference in this slot, so the old pointer must not be used
            // after it. The new shot is first tested in the next frame.
            if (shot->getState() != 0 || !shot->getParent()) {
                shoot(int(i));
                continue;
            }
            // Taken once and used for all eleven tests of this shot: one against the heroine and
            // ten against the fighters.
            engine::Rect box = shot->getBoundingBox();
            answers += box.intersectsRect(heroRect) ? 1 : 0;
            for (int m = 0; m < kFighting; ++m) {
                answers += monsters[size_t(m)]->isCollision(box) ? 1 : 0;
            }
        }
        // Battles.
        for (int m = 0; m < kFighting; ++m) {
            answers += monsters[size_t(m)]->attack() ? 1 : 0;
        }
        // Walking monsters and their end-of-frame turns.
        for (size_t m = kFighting; m < monsters.size(); ++m) {
            MonsterObject* monster = monsters[m].get();
            monster->movePos.x += monster->getAddMoveX(false, false);
            // At most one walker is blocked in a frame. Frame 107 gives 107 % 97 = 10 and blocks
            // monster 10; remainders 0 to 9 fall on fighters and block nobody, and monsters 97 to
            // 99 are never reached.
            bool blocked = frame % 97 == int(m);
            if (blocked) {
                monster->movePos.x += monster->getAddMoveX(false, true);
            }
            // Comes after both additions to movePos, so the turn is decided on the frame's final
            // value.
            monster->setMonsterMove(blocked);
            answers += monster->isCollision(heroRect) ? 1 : 0;
        }
        // The map objects, each tested once.
        for (auto& box : boxes) {
            answers += box->isCollision(heroRect) ? 1 : 0;
        }
        for (auto& board : boards) {
            answers += board->isCollision(heroRect) ? 1 : 0;
        }
        for (auto& mark : tutorials) {
            answers += mark->isCollision(heroRect) ? 1 : 0;
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            answers += keys[i]->isCollision(hero) ? 1 : 0;
            // A door's answer is added as the number it returns, while the other tests count as 0
            // or 1.
            answers += doors[i]->isCollision(hero, false);
            answers += warps[i]->isCollision(hero) ? 1 : 0;
            answers += traps[i]->isCollision(hero) ? 1 : 0;
            answers += walkways[i]->isCollision(hero) ? 1 : 0;
        }
        // Floating numbers: one more every third frame, so 20 are in flight.
        if (frame % 3 == 0) {
            // The number is set up, added to the map and only then started, the same order that
            // creationAndNumbers() times.
            HpObject* number = HpObject::getInstance();
            number->setup(HP_TYPE_MONSTER, std::to_string(frame % 400), HIT_TYPE_HIT, false, 1.0f, false,
                          false);
            map->addChild(number, 68);
            number->startHitAction(hero + Vec2(0.0f, 40.0f), frame % 2 == 0);
            numbers.emplace_back(number);
            // The oldest entry is at the front. At one new number every third frame, an entry
            // stays for 60 frames before the list drops its reference; a number still on the map
            // is then held by the map alone.
            if (numbers.size() > size_t(kNumbers)) {
                numbers.erase(numbers.begin());
            }
        }
        // The HUD widgets and the HP bars of the battles.
        answers += oxygen->update(frame % 900 < 600) ? 1 : 0;
        // Runs from 0 to 1 in steps of a hundredth and starts again: frame 50 gives 0.5 and frame
        // 101 gives 0. The widget thus gets a different value in each frame.
        completion->updateCompRate(float(frame % 101) / 100.0f);
        for (auto& skill : skills) {
            answers += skill->isUseSkill() ? 1 : 0;
            skill->updateButton(frame % 120 < 60, true);
        }
        for (int m = 0; m < kFighting; ++m) {
            MonsterObject* monster = monsters[size_t(m)].get();
            // Taking off 0 to 6 points makes the value shown change from frame to frame even while
            // the monster's HP stays the same; the monster itself is not altered.
            monster->getHpGauge()->update(monster->getMonsterData().hp, monster->getCurrentHp() - frame % 7);
        }
    }

    // The director goes first, while the lists still hold their actors; the assignment then
    // releases them and clears the scene and map pointers, which are no longer valid. It also sets
    // the answers to zero, so they have to be read before. Call it while the platform and renderer
    // still exist.
    void tearDown() {
        engine::Director::destroyInstance();
        *this = Stage();
    }
};

void stageOnTheNullRenderer(GameApplication& app) {
    // The director is given the platform by reference and draws through this renderer, so both are
    // declared first and outlive it; tearDown() destroys the director before they leave scope.
    engine::NullRenderer renderer;
    engine::NullPlatform platform;
    platform.setRenderer(&renderer);
    engine::Director* director = engine::Director::createInstance(platform);
    prepareFiles(app);
    loadSheets();
    Stage stage;
    stage.build();
    std::vector<double> actorShare;
    std::vector<double> passes;
    actorShare.reserve(kStageFrames);
    auto start = Clock::now();
    for (int i = 0; i < kStageFrames; ++i) {
        // Each frame is timed in two parts, the actors' calls and then the engine's pass, while
        // the outer clock spans the whole loop with both.
        auto frameStart = Clock::now();
        stage.playFrame();
        actorShare.push_back(msSince(frameStart));
        auto passStart = Clock::now();
        // A fixed step keeps the simulated time the same however fast the machine runs the loop.
        director->mainLoopPass(engine::Director::kFrameSeconds);
        passes.push_back(msSince(passStart));
    }
    double total = msSince(start) / 1000.0;
    report("actors' calls of one stage frame (median)", median(actorShare), 0.2, "ms");
    // 120 seconds of play divided by the time taken, cut to a whole number: a run at the 1.2 s
    // target prints 100x.
    report("7,200 stage frames on the null renderer", total, 1.2, "s",
           ("  (" + std::to_string(int(120.0 / total)) + "x real time)").c_str());
    std::printf("  (the engine's pass around them, drawing through the null renderer: %.3f ms median)\n",
                median(passes));
    std::printf("  (tests answered: %d)\n", stage.answers);
    stage.tearDown();
}

// Relies on stageOnTheNullRenderer() having prepared the files. Without a software platform it
// returns before a director is created, so there is nothing to tear down.
void stageOnTheSoftwareRenderer(GameApplication& app) {
    auto platform = engine::HeadlessPlatform::create(640, 1136, engine::HeadlessPlatform::Backend::Software);
    if (!platform) {
        std::printf("no headless software renderer: the drawn frame is not measured\n");
        return;
    }
    engine::Director* director = engine::Director::createInstance(*platform);
    loadSheets();
    (void)app;
    Stage stage;
    stage.build();
    std::vector<double> frames;
    for (int i = 0; i < 600; ++i) {
        // One figure covers the actors' calls, the engine's pass and the drawing together, unlike
        // the null renderer's stage, which splits them.
        auto frameStart = Clock::now();
        stage.playFrame();
        director->mainLoopPass(engine::Director::kFrameSeconds);
        director->drawScene();
        frames.push_back(msSince(frameStart));
    }
    report("whole stage frame, software renderer 640 x 1136 (median)", median(frames), 4.0, "ms");
    stage.tearDown();
    // Only after tearDown(), since the director refers to this platform until it is destroyed.
    platform.reset();
}

/// The actors of a large stage, made as the stage building makes them.
void buildLargeStage(engine::Node* map) {
    // Makes 40 monsters, 30 of each of six object kinds and 20 boards, 240 actors in all. Only the
    // map holds them, so removing it lets them go. Several share a point, which does not matter as
    // only their creation is timed.
    engine::Size square(kTile, kTile);
    for (int i = 0; i < 40; ++i) {
        map->addChild(MonsterObject::create(1.0f, 1.0f, "Normal", 101 + i % 6, Stage::spot(i, 0), false));
    }
    for (int i = 0; i < 30; ++i) {
        map->addChild(
            BoxObject::create(1, 1.5f, i, i % 6, kBoxItems[i % 6], Stage::spot(i, 1), 10, 100, false));
        map->addChild(DoorKeyObject::create(square, Stage::spot(i, 2)));
        map->addChild(DoorObject::create(square, Stage::spot(i, 2)));
        map->addChild(WarpObject::create(1, square, Stage::spot(i, 2)));
        map->addChild(TrapObject::create(1, square, Stage::spot(i, 3)));
        map->addChild(
            MovingWalkwayObject::create(MOVING_WALKWAY_TYPE_RIGHT, square, Stage::spot(i, 3), false, false));
    }
    for (int i = 0; i < 20; ++i) {
        map->addChild(BoardObject::create(1 + i % 5, Stage::spot(i, 1)));
    }
}

void creationAndNumbers(GameApplication& app) {
    engine::NullRenderer renderer;
    engine::NullPlatform platform;
    platform.setRenderer(&renderer);
    engine::Director* director = engine::Director::createInstance(platform);
    (void)app;
    loadSheets();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);

    std::vector<double> open;
    std::vector<double> scoped;
    // The two ways of building take turns within each run, so a slow spell of the machine tends to
    // touch both. One-time costs fall on the first unscoped build, and the median of five sets
    // such a single outlier aside.
    for (int run = 0; run < 5; ++run) {
        engine::Node* map = engine::Node::create();
        scene->addChild(map);
        auto start = Clock::now();
        buildLargeStage(map);
        open.push_back(msSince(start));
        // Removal and the pass after it lie outside the timed span, so clearing up one build is
        // not charged to the next.
        map->removeFromParent();
        director->mainLoopPass(engine::Director::kFrameSeconds);

        map = engine::Node::create();
        scene->addChild(map);
        start = Clock::now();
        {
            // The block closes before the clock is read, so the end of the scope is part of the
            // figure as well as its start.
            SqlConnectionScope scope;
            buildLargeStage(map);
        }
        scoped.push_back(msSince(start));
        map->removeFromParent();
        director->mainLoopPass(engine::Director::kFrameSeconds);
    }
    report("actors of a large stage, one connection per read (median)", median(open), 100.0, "ms");
    report("the same inside one connection scope (median)", median(scoped), 100.0, "ms",
           "  (the stage building holds one)");

    std::vector<double> numbers;
    for (int i = 0; i < 400; ++i) {
        // Timed from getting the object to starting its action; the pass that moves it on is left
        // out. The texts run from 10 to 99, so each has two digits.
        auto start = Clock::now();
        HpObject* number = HpObject::getInstance();
        number->setup(HP_TYPE_MONSTER, std::to_string(10 + i % 90), HIT_TYPE_HIT, false, 1.0f, false, false);
        scene->addChild(number, 68);
        number->startHitAction(Vec2(320.0f, 568.0f), i % 2 == 0);
        numbers.push_back(msSince(start));
        director->mainLoopPass(engine::Director::kFrameSeconds);
    }
    // Leaves 390 of the 400 samples; the loop above must run at least ten times for this range to
    // be valid.
    numbers.erase(numbers.begin(), numbers.begin() + 10); // the font size's first use
    report("one floating number, font size used before (median)", median(numbers), 0.3, "ms");
    // There is no Stage to tear down here, so the director is destroyed directly, before the
    // platform and renderer leave scope.
    engine::Director::destroyInstance();
}

} // namespace

int main() {
    // Made before the application and therefore destroyed after it. If the scratch save is not
    // ready, nothing is measured and the exit code is 1.
    const gamebench::ScratchSave save("fennaru-bench-actors");
    if (!save.ready()) {
        return 1;
    }
    GameApplication app;
    // Has to be the first stage, as it alone calls prepareFiles().
    stageOnTheNullRenderer(app);
    // Each stage has its own renderer, so the cached frames and textures of one are dropped before
    // the next loads its sheets.
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    stageOnTheSoftwareRenderer(app);
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    creationAndNumbers(app);
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    // Audio and the database helper are shared by all three stages and go only after the last one.
    engine::AudioEngine::destroyInstance();
    SqlHelper::destroyInstance();
    return 0;
}

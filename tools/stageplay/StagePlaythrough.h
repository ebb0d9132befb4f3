#pragma once

#include "engine/testing/TestDriver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class StageScene;

/// Plays stages of the launched game to their exit, as a player who never steers would: the
/// heroine walks on her own, and any talk or tutorial that opens is tapped through with touches
/// sent through the driver's real dispatch. Nothing else is touched.
///
/// Before a stage the save is set to the debug tools' balance preset of its dungeon (when the game
/// is built with them) and every talk and tutorial is marked seen. The game must be launched and
/// `driver` must outlive this object. Frames are passes of exactly 1/60 s. Main thread only.
class StagePlaythrough {
public:
    struct Stage {
        int world = 1;
        int dungeon = 1;
        int stage = 1;
        /// "D-S", or "W-D-S" outside world 1.
        std::string name() const;
    };

    struct Outcome {
        bool reachedExit = false;
        /// Passes run from the opening of the screen to the end (the exit, her end or the budget).
        int frames = 0;
        /// Passes in play (after the countdown, before the exit).
        int playFrames = 0;
        /// The longest run of play passes she spent under water.
        int longestUnderwater = 0;
        /// Taps given to talks and tutorial windows to close them.
        int windowTaps = 0;
        /// Where she was left; empty when she reached the exit.
        std::string lastState;
    };

    /// One pass of the driver; a benchmark gives its own to time each pass. It must step once.
    using Pass = std::function<void()>;

    /// Ten minutes of passes is far more than any stage needs.
    static constexpr int kDefaultFrameBudget = 60 * 60 * 10;

    explicit StagePlaythrough(engine::TestDriver& driver);

    void setPass(Pass pass) { pass_ = std::move(pass); }
    void setFrameBudget(int frames) { frameBudget_ = frames; }

    /// Every content stage of world 1: dungeons 1 to 6 with five stages each, then 7-7.
    static std::vector<Stage> worldOneStages();
    /// False when the game was built without the debug tools: the save then only gets the level of
    /// the dungeon, and later dungeons may not be won.
    static bool hasBalancePresets();
    /// The save a player of this dungeon has: the preset of its last stage (the game-clear preset for
    /// the rare dungeon), then every talk and tutorial seen.
    static void prepareSave(int dungeon);
    static void markTalksAndTutorialsSeen();

    /// Seeds the random source, prepares the save, opens the stage as the game opens it and plays
    /// until she reaches the exit, her play ends otherwise, or the frame budget runs out.
    Outcome play(const Stage& stage, uint32_t seed);

private:
    /// Taps through a shown talk or tutorial, else runs one pass of play.
    void runPass(Outcome& outcome);
    /// True when it tapped (the tap runs the pass).
    bool tapThroughOpenWindow();
    static std::string describe(StageScene* stage);

    engine::TestDriver& driver_;
    Pass pass_;
    int frameBudget_ = kDefaultFrameBudget;
};

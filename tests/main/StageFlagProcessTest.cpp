// The built game opened on a stage with --stage, the way scripts and CI play one: its flag checks,
// the way out of a stage without a map, and a seeded run played to the goal that replays exactly.

#include "engine/core/ScratchFolder.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlHelper.h"
#include "main/GameProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class StageFlagProcessTest : public ::testing::Test {
protected:
    /// Headless, Japanese, the build tree's asset pack and the data folder `data`.
    std::vector<std::string> baseArgs(const fs::path& data) const {
        return {"--headless", "--lang", "ja", "--data", data.string(), "--assets", FENNARU_TEST_ASSET_DIR};
    }
    int run(std::vector<std::string> args, std::chrono::seconds timeout = std::chrono::seconds(60)) {
        GameProcess game(scratch.path(), std::move(args));
        int code = game.wait(timeout);
        errors = game.err();
        return code;
    }

    /// A data folder whose save has seen every talk and the first hundred tutorials, so a stage
    /// plays without stopping for them.
    fs::path seenEverythingData(const std::string& name) {
        fs::path data = scratch / name;
        EXPECT_EQ(run(concat(baseArgs(data), {"--frames", "2"})), 0) << errors;
        SqlConnection save((data / SqlHelper::kUserFileName).string());
        std::string master = (data / SqlHelper::kMasterFileName).string();
        EXPECT_TRUE(save.execute("attach database '" + master + "' as catalogue"));
        EXPECT_TRUE(save.execute("insert into talk_manage (world_id, id, flag) select w.world, t.id, 1 from "
                                 "(select distinct id from catalogue.talk) t, (select 0 as world union "
                                 "select 1 union select 2 union select 3) w"));
        EXPECT_TRUE(
            save.execute("with recursive n(id) as (select 1 union all select id + 1 from n where id < 100) "
                         "insert into tutorial_manage (id, flag) select id, 1 from n"));
        return data;
    }

    static std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    ScratchFolder scratch;
    std::string errors;
};

TEST_F(StageFlagProcessTest, TheStageFlagTakesOnlyThreeWholeNumbers) {
    for (const char* value : {"1-1", "1-1-1-1", "a-1-1", "1--1", ""}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(run(concat(baseArgs(scratch / "data"), {"--frames", "2", std::string("--stage=") + value})),
                  2);
        EXPECT_NE(errors.find("--stage"), std::string::npos) << errors;
    }
    EXPECT_EQ(run(concat(baseArgs(scratch / "data"), {"--frames", "2", "--stage"})), 2);
}

TEST_F(StageFlagProcessTest, AStageWithoutAMapLogsTheNamesTriedAndEndsOnTheDungeonSelection) {
    fs::path tree = scratch / "end.json";
    ASSERT_EQ(run(concat(baseArgs(scratch / "data"),
                         {"--frames", "60", "--stage", "2-9-8", "--dump-tree", tree.string()})),
              0)
        << errors;
    EXPECT_NE(errors.find("stage9_8_2.tmx, stage9_8.tmx"), std::string::npos) << errors;
    std::string end = readFile(tree);
    EXPECT_NE(end.find("DungeonSelectScene"), std::string::npos);
    EXPECT_EQ(end.find("StageScene"), std::string::npos);
}

TEST_F(StageFlagProcessTest, ASeededStageRunReachesTheGoalAndReplaysFrameForFrame) {
    constexpr int kFrames = 4000;
    constexpr int kEvery = 30; // the goal shows for under two seconds before the result screen
    fs::path seen = seenEverythingData("seen");
    std::vector<std::vector<nlohmann::json>> runs;
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        // Each run starts from a copy of the same save: the goal writes what the run found.
        fs::path data = scratch / name;
        fs::copy(seen, data, fs::copy_options::recursive);
        fs::path dumps = scratch / (std::string(name) + "-dumps");
        fs::create_directories(dumps);
        fs::path script = scratch / (std::string(name) + ".txt");
        {
            std::ofstream lines(script);
            for (int frame = 0; frame < kFrames; frame += kEvery) {
                lines << frame << " dump " << (dumps / (std::to_string(frame) + ".json")).string() << "\n";
            }
        }
        ASSERT_EQ(
            run(concat(baseArgs(data), {"--stage", "1-1-1", "--seed", "7", "--now", "1767000000", "--frames",
                                        std::to_string(kFrames), "--script", script.string()}),
                std::chrono::seconds(240)),
            0)
            << errors;
        std::vector<nlohmann::json> states;
        for (int frame = 0; frame < kFrames; frame += kEvery) {
            nlohmann::json dump = nlohmann::json::parse(readFile(dumps / (std::to_string(frame) + ".json")));
            const nlohmann::json& app = dump["app"];
            states.push_back({{"frame", dump["frame"]}, {"stage", app["stage"]}, {"audio", app["audio"]}});
        }
        runs.push_back(states);
    }

    // The first run, dump by dump: building, playing, the goal.
    std::vector<int> playStates;
    for (const nlohmann::json& state : runs[0]) {
        // Before its building (0.1 s) the stage has no map yet.
        if (state["stage"].is_null() || state["stage"]["mapFile"] == "") {
            continue;
        }
        EXPECT_EQ(state["stage"]["mapFile"], "stage1_1.tmx");
        int playState = state["stage"]["playState"];
        if (playStates.empty() || playStates.back() != playState) {
            playStates.push_back(playState);
        }
    }
    EXPECT_EQ(playStates, (std::vector<int>{-1, 0, 1}));
    // The last dump of the stage, at the goal.
    nlohmann::json last;
    for (const nlohmann::json& state : runs[0]) {
        if (!state["stage"].is_null()) {
            last = state;
        }
    }
    ASSERT_FALSE(last.is_null());
    EXPECT_EQ(last["stage"]["playState"], 1);
    EXPECT_FALSE(last["stage"]["newBoxIds"].empty()) << "the boxes on her road";
    std::vector<std::string> played = last["audio"]["effectsPlayed"];
    EXPECT_NE(std::find(played.begin(), played.end(), "goal.mp3"), played.end());
    EXPECT_EQ(last["audio"]["effectFrames"].size(), played.size());

    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i], runs[1][i]) << "dump of frame " << i * kEvery;
    }
}

} // namespace

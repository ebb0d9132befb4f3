// The built game run as a player runs it through the side screens: the volume and play speed set in
// the settings and kept for the next launch, and the title's event banner and the compensation code
// answered by a real web server on 127.0.0.1 named in a copy of the asset root.

#include "engine/net/LoopbackHttpServer.h"
#include "main/GameProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the game as a separate process and then checks what it left behind: the node tree in
// out.json, the settings file and the user database. The data folder lives as long as the test, so
// a second run() in one test acts as the next launch on the same save.
class SideScreensRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("fennaru-side-run-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
    }
    void TearDown() override { fs::remove_all(folder); }

    /// Runs the game headless on the data folder for `frames` frames with `script`; the exit code.
    int run(const std::vector<std::string>& extra, const std::string& script, int frames,
            const fs::path& assets = FENNARU_TEST_ASSET_DIR) {
        // Each run replaces the script, and an empty string leaves an empty file, a run without
        // input. The stream closes at the end of this statement, before the game starts.
        std::ofstream(folder / "run.script") << script;
        std::vector<std::string> args = {"--headless",
                                         "--lang",
                                         "ja",
                                         "--data",
                                         (folder / "data").string(),
                                         "--assets",
                                         assets.string(),
                                         "--frames",
                                         std::to_string(frames),
                                         "--script",
                                         (folder / "run.script").string(),
                                         "--dump-tree",
                                         (folder / "out.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        GameProcess game(folder, args);
        // A run that has not ended after the default 60 seconds is killed and gives -1, which
        // fails a comparison with 0.
        return game.wait();
    }

    nlohmann::json dump() const {
        // With exceptions turned off, a missing, empty or broken file gives a discarded value
        // instead of a throw, so callers can test is_discarded() first.
        return nlohmann::json::parse(readFile(folder / "out.json"), nullptr, false);
    }

    /// One whole-number column of the player's row in the user database.
    int userValue(const char* column) const {
        sqlite3* db = nullptr;
        // This stays -1 when the database cannot be opened, the query fails or the table has no
        // row, so a stored 0 can be told from a failed read.
        int value = -1;
        const std::string file = (folder / "data" / "fennaru_userdata.sqlite").string();
        // Read-only mode also keeps SQLite from creating a missing file, which would leave an
        // empty database for the next run.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            // A column name cannot be bound as a parameter, so it is joined into the text; callers
            // pass fixed names. Only the first row is read.
            const std::string sql = std::string("select ") + column + " from user_data";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                value = sqlite3_column_int(statement, 0);
            }
            // The statement is finalized even after a failed prepare, where it is null and nothing
            // happens. It has to come before the close, because SQLite refuses to close a
            // connection that still has open statements.
            sqlite3_finalize(statement);
        }
        // SQLite usually hands out a handle even when opening fails, so the close stands outside
        // the success branch.
        sqlite3_close(db);
        return value;
    }

    fs::path folder;
};

/// Walks `node` and its children; true when `found` holds for one of them.
bool anyNode(const nlohmann::json& node, const std::function<bool(const nlohmann::json&)>& found) {
    // The node itself is tested before its children, and the walk stops at the first match. A node
    // without "children" yields an empty array, which ends the recursion. Each node must be a JSON
    // object, since value() throws on other types.
    if (found(node)) {
        return true;
    }
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) {
        if (anyNode(child, found)) {
            return true;
        }
    }
    return false;
}

// Matches the end of the path, so callers need not know the folder: for "img/promotion_banner.png"
// (24 characters) and "promotion_banner.png" (20) the comparison starts at 4. The size check comes
// first because the subtraction would wrap around on a shorter path. Only the node's own "visible"
// is read, not that of its parents.
bool pictureShown(const nlohmann::json& scene, const std::string& picture) {
    return anyNode(scene, [&picture](const nlohmann::json& node) {
        const std::string shown = node.value("picture", "");
        return node.value("visible", false) && shown.size() >= picture.size() &&
               shown.compare(shown.size() - picture.size(), picture.size(), picture) == 0;
    });
}

// The type must match in full, and a hidden node counts too.
bool hasType(const nlohmann::json& scene, const std::string& type) {
    return anyNode(scene, [&type](const nlohmann::json& node) { return node.value("type", "") == type; });
}

} // namespace

TEST_F(SideScreensRunTest, TheVolumeSetToZeroAndTheSpeedToggleAreKeptForTheNextLaunch) {
    // Title, "other", settings; the volume thumb dragged to the left end of its track, then the
    // play-speed toggle tapped.
    const std::string script = "3 tap-path /@TitleScene/otherButton\n"
                               "6 tap-path /@OtherSelectScene/row2\n"
                               "9 down 470 247\n"
                               "10 move 400 247\n"
                               "11 move 250 247\n"
                               "12 move 100 247\n"
                               "13 up 100 247\n"
                               "16 tap 320 732\n";
    // The limit of 20 frames leaves a few frames after the last tap at frame 16 for its effect to
    // reach the save.
    ASSERT_EQ(run({"--start-scene", "title"}, script, 20), 0);
    // The closing newline is part of the match, so a value such as 0.5 does not pass for 0.
    EXPECT_NE(readFile(folder / "data" / "settings.kv").find("f\tUSER_DEFAULT_IS_MUSIC\t0\n"),
              std::string::npos)
        << readFile(folder / "data" / "settings.kv");
    const nlohmann::json first = dump();
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(first["app"]["audio"]["musicVolume"], 0);
    EXPECT_EQ(first["app"]["audio"]["effectsVolume"], 0);
    EXPECT_EQ(userValue("playspeed"), 0) << "a fresh save plays at speed 1; the tap stores 0";

    // The second launch has no input of its own, so what it reports comes from the data folder the
    // first one left.
    ASSERT_EQ(run({"--start-scene", "title"}, "", 2), 0);
    EXPECT_EQ(dump()["app"]["isMusic"], 0);
}

TEST_F(SideScreensRunTest, TheEventBannerAndTheCodeAnswerFromALoopbackServer) {
    LoopbackHttpServer server;
    // The logger runs on the server's threads, so the list of paths is guarded.
    std::mutex pathsMutex;
    std::vector<std::string> paths;
    httplib::Server& routes = server.routes();
    routes.set_keep_alive_max_count(1);
    routes.set_logger([&](const httplib::Request& request, const httplib::Response&) {
        std::lock_guard<std::mutex> lock(pathsMutex);
        paths.push_back(request.target);
    });
    auto answer = [&routes](const std::string& path, const std::string& body) {
        // The handler runs long after this call has returned, so it keeps its own copy of the
        // body.
        routes.Get(path, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "text/plain");
        });
    };
    answer("/quimbelevent.html", "3");
    answer("/quimbel/ABC123.html", "5000");
    answer("/quimbel/NEG.html", "-500");
    ASSERT_TRUE(server.start());

    // The runner reads its deployment settings from the asset root: a copy names the server.
    const fs::path assets = folder / "assets";
    // The settings are changed in a copy, so the asset pack that other tests use keeps its own.
    fs::copy(FENNARU_TEST_ASSET_DIR, assets, fs::copy_options::recursive);
    const fs::path deployment = assets / "config" / "deployment.json";
    nlohmann::json settings = nlohmann::json::parse(readFile(deployment));
    settings["servers"]["eventBase"] = server.url("/");
    std::ofstream(deployment) << settings.dump(2);

    ASSERT_EQ(run({"--start-scene", "title"}, "5 wait-http\n", 10, assets), 0);
    EXPECT_TRUE(pictureShown(dump()["scene"], "promotion_banner.png"));

    struct Case {
        const char* typed;
        int gain;
    };
    // ABC123 is answered with 5000, UNKNOWN has no route and gets a 404, and NEG is answered with
    // -500, which must not take money away. The last code has no route either; it is there for the
    // characters that need escaping in a path.
    const Case cases[] = {{"ABC123", 5000}, {"UNKNOWN", 0}, {"NEG", 0}, {"ab/c d", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The runs share one save, so earlier gains remain and only the difference belongs to this
        // code.
        const int before = userValue("money");
        const std::string script = "3 tap-path /@OtherSelectScene/@TextEditPopupLayer/panel/editBox\n"
                                   "4 text " +
                                   std::string(c.typed) +
                                   "\n"
                                   "5 key Enter\n"
                                   "7 tap-path /@OtherSelectScene/@TextEditPopupLayer/panel/confirmButton\n"
                                   "9 wait-http\n";
        ASSERT_EQ(run({"--start-scene", "code"}, script, 14, assets), 0);
        EXPECT_EQ(userValue("money") - before, c.gain);
        EXPECT_FALSE(hasType(dump()["scene"], "TextEditPopupLayer")) << "every answer closes the popup";
    }
    server.stop();
    // The slash must arrive as %2F and the space as %20, or the code would split into two path
    // segments. The logger keeps the request target as it was sent, so the escapes can still be
    // seen here.
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/quimbel/ab%2Fc%20d.html"), paths.end());
}

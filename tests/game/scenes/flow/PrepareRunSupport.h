#pragma once

// Runs the built game headless on a save of its own with an input script, as a player's device
// would, and reads back what the run left: the tree dumps, the save databases and the settings.

#include "engine/core/ScratchFolder.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlHelper.h"
#include "main/GameProcess.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// A scratch folder with a data folder the game made on a first launch.
class PreparedGameRun {
public:
    /// The clock of every run, so that the daily checks see the same day.
    static constexpr const char* kNow = "1800000000";

    PreparedGameRun() : data_(scratch_ / "data") {
        GameProcess first(scratch_.path(), withCommonFlags({"--frames", "3"}));
        EXPECT_EQ(first.wait(), 0) << first.err();
    }

    /// Runs `sql` on the save.
    void userSql(const std::string& sql) const { EXPECT_TRUE(SqlConnection(savePath()).execute(sql)) << sql; }
    /// Column 0 of the first row of `sql` on the save (-1 without a row).
    int userInt(const std::string& sql) const { return SqlConnection(savePath()).firstInt(sql, -1); }
    /// Column 0 of the first row of `sql` on the catalogue the game copied into the data folder.
    int masterInt(const std::string& sql) const {
        return SqlConnection(data_ + "/" + SqlHelper::kMasterFileName).firstInt(sql, -1);
    }

    /// Runs the game for `frames` frames in Japanese with the script `scriptFile`, in the scratch
    /// folder (so the script's dumps land there), and with `flags`; the final dump is "final.json".
    int run(const std::string& scriptFile, int frames, std::vector<std::string> flags) {
        flags.insert(flags.end(), {"--lang", "ja", "--frames", std::to_string(frames), "--script", scriptFile,
                                   "--dump-tree", "final.json"});
        GameProcess game(scratch_.path(), withCommonFlags(flags),
                         GameProcess::Options{scratch_.path(), false});
        const int code = game.wait();
        errors_ = game.err();
        return code;
    }
    /// Column 0 of the first row of `sql` on the catalogue, as text ("" without a row).
    std::string masterText(const std::string& sql) const {
        std::string text;
        SqlConnection(data_ + "/" + SqlHelper::kMasterFileName).firstRow(sql, [&](const SqlRow& row) {
            text = row.getText(0);
        });
        return text;
    }
    const std::string& errors() const { return errors_; }

    /// A dump the last run wrote into the scratch folder (null when missing or unreadable).
    nlohmann::json dump(const std::string& name) const {
        return nlohmann::json::parse(ScratchFolder::read(scratch_ / name), nullptr, false);
    }
    const std::string& dataFolder() const { return data_; }
    std::string savePath() const { return data_ + "/" + SqlHelper::kUserFileName; }
    std::string settingsText() const { return ScratchFolder::read(data_ + "/settings.kv"); }

private:
    std::vector<std::string> withCommonFlags(std::vector<std::string> flags) const {
        flags.insert(flags.begin(), {"--headless", "--data", data_, "--assets", FENNARU_TEST_ASSET_DIR,
                                     "--now", kNow, "--seed", "1"});
        return flags;
    }

    ScratchFolder scratch_;
    std::string data_;
    std::string errors_;
};

/// The Japanese text of `key` in the asset pack's string table ("" when missing), with "\n" as a
/// line break as the game shows it.
inline std::string japaneseText(const std::string& key) {
    const std::string table =
        ScratchFolder::read(std::string(FENNARU_TEST_ASSET_DIR) + "/Text/ja.lproj/Localizable.strings");
    const std::string start = "\"" + key + "\" = \"";
    const size_t at = table.find(start);
    if (at == std::string::npos) {
        return "";
    }
    const size_t from = at + start.size();
    std::string text = table.substr(from, table.find("\";", from) - from);
    for (size_t escape = text.find("\\n"); escape != std::string::npos; escape = text.find("\\n", escape)) {
        text.replace(escape, 2, "\n");
    }
    return text;
}

/// The first node of a dumped tree (depth first) that `matches`, or null.
inline const nlohmann::json* findDumped(const nlohmann::json& node,
                                        const std::function<bool(const nlohmann::json&)>& matches) {
    if (!node.is_object()) {
        return nullptr;
    }
    if (matches(node)) {
        return &node;
    }
    if (node.contains("children")) {
        for (const nlohmann::json& child : node["children"]) {
            if (const nlohmann::json* found = findDumped(child, matches)) {
                return found;
            }
        }
    }
    return nullptr;
}

/// The dumped node at dump path `path`, or null.
inline const nlohmann::json* dumpedAt(const nlohmann::json& dump, const std::string& path) {
    return findDumped(dump["scene"], [&](const nlohmann::json& n) { return n.value("path", "") == path; });
}

/// The text of the dumped node named `name` ("<none>" when there is none).
inline std::string dumpedText(const nlohmann::json& dump, const std::string& name) {
    const nlohmann::json* node =
        findDumped(dump["scene"], [&](const nlohmann::json& n) { return n.value("name", "") == name; });
    return node ? node->value("text", "") : std::string("<none>");
}

/// True when a dumped label shows exactly `text`.
inline bool dumpShowsText(const nlohmann::json& dump, const std::string& text) {
    return findDumped(dump["scene"], [&](const nlohmann::json& n) { return n.value("text", "") == text; }) !=
           nullptr;
}

/// The type of the running scene's first layer of the game's own ("<none>" without one): engine
/// layers beside it, such as a particle layer below a screen, are passed over.
inline std::string dumpedScreen(const nlohmann::json& dump) {
    for (const nlohmann::json& child : dump["scene"]["children"]) {
        const std::string type = child.value("type", "");
        if (type.rfind("engine::", 0) != 0) {
            return type;
        }
    }
    return "<none>";
}

/// World, dungeon and stage of the dump's current stage, as "W-D-S".
inline std::string dumpedStage(const nlohmann::json& dump) {
    const nlohmann::json& stage = dump["app"]["currentChallengeStageInfo"];
    return std::to_string(stage.value("worldId", 0)) + "-" + std::to_string(stage.value("dungeonId", 0)) +
           "-" + std::to_string(stage.value("stageId", 0));
}

#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestDriver.h"
#include "game/app/AppTestSupport.h"
#include "game/app/GameApplication.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlHelper.h"
#include "game/talk/TalkLayerDelegate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

/// The screen that opens a talk in these tests: a layer that hears the talk's end.
class TalkOpenerLayer : public engine::Layer, public TalkLayerDelegate {
public:
    static TalkOpenerLayer* create() {
        auto* layer = new TalkOpenerLayer();
        return engine::finishCreate(layer, layer->init());
    }
    void callbackTalkLayer(int talkId) override { endedTalks.push_back(talkId); }

    std::vector<int> endedTalks;

protected:
    TalkOpenerLayer() = default;
};

/// The game as a launch leaves it for the talks: its search paths, layout factor 1, Japanese, and
/// both databases prepared in the test's writable folder.
inline void prepareGame(GameApplication& app) {
    std::vector<std::string> folders = GameApplication::assetFolders();
    folders.emplace_back(GameApplication::languageFolder(true));
    engine::FileUtils::getInstance()->setSearchPaths(folders);
    app.setPosAdjust(1.0f);
    app.setIsJapanese(true);
    SqlHelper::getInstance();
}

/// One line of a fixture talk.
struct FixtureLine {
    int chara = 1;
    int side = 0;
    int emote = 0;
    int fadeIn = 0;
    int fadeOut = 0;
    int messageIn = 0;
    int messageOut = 0;
    std::string text;
};

/// The game's services on a fresh save and the built asset pack, a running scene with an opener
/// layer, and the recording audio backend. Talk ids from 9000 up are the fixture's own.
class TalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareGame(app);
        audio = dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->backend());
        ASSERT_NE(audio, nullptr);

        scene = engine::Scene::create();
        driver.runScene(scene);
        opener = TalkOpenerLayer::create();
        scene->addChild(opener);
    }

    /// Appends the lines to the master table under `talkId`; the checks are off so that rows the
    /// shipped schema refuses can be made.
    static void addTalk(int talkId, const std::vector<FixtureLine>& lines) {
        SqlConnection master(DBType::Master);
        ASSERT_TRUE(master.execute("PRAGMA ignore_check_constraints = ON"));
        int messageId = 1;
        for (const FixtureLine& line : lines) {
            std::string sql = "insert into talk (id, message_id, talk_chara_id, positioin_type, emote_type, "
                              "fade_in_type, fade_out_type, message_in_type, message_out_type, "
                              "message_text_jp, message_text_en) values (" +
                              std::to_string(talkId) + ", " + std::to_string(messageId++) + ", " +
                              std::to_string(line.chara) + ", " + std::to_string(line.side) + ", " +
                              std::to_string(line.emote) + ", " + std::to_string(line.fadeIn) + ", " +
                              std::to_string(line.fadeOut) + ", " + std::to_string(line.messageIn) + ", " +
                              std::to_string(line.messageOut) + ", '" + line.text + "', '" + line.text + "')";
            ASSERT_TRUE(master.execute(sql)) << sql;
        }
    }

    /// The talk_manage rows as "world,id,flag", in stored order.
    static std::vector<std::string> seenRows() {
        std::vector<std::string> rows;
        SqlConnection user(DBType::User);
        user.forEachRow("select world_id, id, flag from talk_manage", [&](const SqlRow& row) {
            rows.push_back(std::to_string(row.getInt(0)) + "," + std::to_string(row.getInt(1)) + "," +
                           std::to_string(row.getInt(2)));
        });
        return rows;
    }

    /// How many times `file` was played since the last clearSounds().
    int timesPlayed(const std::string& file) const {
        int count = 0;
        for (size_t i = soundsSeen; i < audio->effectsPlayed().size(); ++i) {
            count += audio->effectsPlayed()[i].file == file ? 1 : 0;
        }
        return count;
    }
    void clearSounds() { soundsSeen = audio->effectsPlayed().size(); }

    /// A point on the dim overlay away from the skip button.
    static engine::Vec2 screenMiddle() { return {320.0f, 300.0f}; }

    AppServices services;
    engine::TestDriver driver;
    GameApplication app;
    engine::RecordingAudioBackend* audio = nullptr;
    size_t soundsSeen = 0;
    engine::Scene* scene = nullptr;
    TalkOpenerLayer* opener = nullptr;
};

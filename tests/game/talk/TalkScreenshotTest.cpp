// Pictures of the talk windows drawn by the headless renderer. Set FENNARU_TALK_SHOTS to a folder
// to keep the PNGs for a look.
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessPlatform.h"
#include "engine/render/Image.h"
#include "engine/render/Scale9Sprite.h"
#include "game/app/AppTestSupport.h"
#include "game/app/GameApplication.h"
#include "game/data/SqlConnection.h"
#include "game/data/SqlHelper.h"
#include "game/talk/MessageManager.h"
#include "game/talk/TalkLabel.h"
#include "game/talk/TalkLayer.h"
#include "game/talk/TalkStandObject.h"
#include "game/talk/TalkTestSupport.h"
#include "game/talk/TutorialLayer.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Draws whole scenes without a screen and checks single pixels. It has its own platform and
// director instead of the driver the other talk tests use, so passes and drawing are called by
// hand.
class TalkScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareGame(app);
        platform = engine::HeadlessPlatform::create(640, 1136);
        // Stops the setup on failure, before the platform is dereferenced in the next line.
        ASSERT_TRUE(platform);
        director = engine::Director::createInstance(*platform);
        scene = engine::Scene::create();
        // A light "screen" under the overlays, so the dimming shows.
        scene->addChild(engine::LayerColor::create(engine::Color4B(200, 220, 240, 255)));
        director->runWithScene(scene);
    }

    void TearDown() override {
        // The director was created on a reference to the platform, so it has to go first.
        engine::Director::destroyInstance();
        platform.reset();
    }

    void step(int passes) {
        for (int i = 0; i < passes; ++i) {
            // Each pass gets a fixed frame time, so a picture does not depend on the speed of the
            // machine.
            director->mainLoopPass(engine::Director::kFrameSeconds);
        }
    }

    engine::Image shoot(const std::string& name) {
        // Drawn afresh before reading, so that the pixels match the state after the last step.
        director->drawScene();
        engine::Image image;
        EXPECT_TRUE(director->getRenderer()->readPixels(nullptr, image.width, image.height, image.rgba));
        std::string error;
        // The picture is always written to the test's scratch folder; the copy below is made only
        // when the variable is set.
        EXPECT_TRUE(engine::ImageCodec::save(image, services.scratch / name, 0, error)) << error;
        if (const char* keep = std::getenv("FENNARU_TALK_SHOTS")) {
            engine::ImageCodec::save(image, std::string(keep) + "/" + name, 0, error);
        }
        return image;
    }

    /// The pixel at window point (x, y), origin bottom left.
    static const uint8_t* at(const engine::Image& image, int x, int y) {
        // Rows in the image run from the top down, so y is flipped: in a picture 1136 high, y 20
        // is row 1115.
        return image.pixel(x, image.height - 1 - y);
    }

    AppServices services;
    GameApplication app;
    std::unique_ptr<engine::HeadlessPlatform> platform;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

TEST_F(TalkScreenshotTest, ATalkDimsTheScreenAndShowsBothSidesWithTheirWindows) {
    {
        // The block ends the connection's life before the talk is created and looks for its rows.
        SqlConnection master(DBType::Master);
        // Three lines on sides 0, 1 and 0. The second gives the right side its window, and the
        // third keeps the second from being the last.
        ASSERT_TRUE(master.execute(
            "insert into talk (id, message_id, talk_chara_id, positioin_type, emote_type, fade_in_type, "
            "fade_out_type, message_text_jp) values "
            "(9501, 1, 1, 0, 0, 0, 0, 'ねえ、ロアタン。この洞窟、ほんとうに出口があるの？'), "
            "(9501, 2, 101, 1, 8, 0, 0, 'メェ～。まっすぐ進めば、きっと見つかるよ！'), "
            "(9501, 3, 1, 0, 14, 0, 0, 'わかった。行こう！')"));
    }
    engine::RefPtr<TalkLayer> talk(TalkLayer::create(1, 9501));
    // The order of 200 puts the talk above the light layer that it has to dim.
    scene->addChild(talk.get(), 200);
    // 15 passes bring up the first line, and 60 more give it a second to be typed.
    step(15 + 60);
    ASSERT_TRUE(talk->getLeftSide()->isNextMessage());
    // Advances without a tap, so that both sides have spoken when the picture is taken.
    talk->nextMessage(0.0f);
    step(60);

    engine::Image image = shoot("talk_two_sides.png");
    // The screen behind is dimmed by the overlay and the back side's layer.
    const uint8_t* behind = at(image, 320, 200);
    // Index 2 is blue, which is 240 in the light layer, so a value under 200 shows the dimming.
    EXPECT_LT(behind[2], 200);
    // The speaking side's window is lit where the dimmed screen is not.
    const engine::Rect window = talk->getRightSide()->getWindow()->getWorldBoundingBox();
    // Four points above the window's lower edge and halfway across, to meet the frame and not the
    // text.
    const uint8_t* frame = at(image, int(window.midX()), int(window.minY()) + 4);
    EXPECT_NE(frame[0] + frame[1] + frame[2], behind[0] + behind[1] + behind[2]);
}

TEST_F(TalkScreenshotTest, MessageWindowsAndTheTutorialWindowOverAStage) {
    auto* manager = MessageManager::create(980.0f, 64.0f);
    scene->addChild(manager);
    MessageQueue queue;
    auto queueMessage = [&](std::vector<FileLoadType> types, std::vector<std::string> files,
                            std::vector<std::string> texts) {
        MessageAdvanceData* message = MessageAdvanceData::create();
        message->setFileLoadTypes(types);
        message->setFileNames(files);
        message->setMessages(texts);
        // The queue's element takes its own hold on the message, which keeps it after the lambda
        // returns.
        queue.emplace_back(message);
    };
    queueMessage({FileLoadTypeFile}, {"board.png"}, {"看板を読んだ。"});
    queueMessage({FileLoadTypeFile}, {""}, {"宝箱を開けた！"});
    queueMessage({FileLoadTypeFile, FileLoadTypeFile}, {"exp.png", "money.png"}, {"120", "35"});
    // All three go in with one call and take consecutive slots, which puts one-part and two-part
    // windows in one picture.
    manager->showWindow(queue);

    TutorialLayer* tutorial = TutorialLayer::create();
    scene->addChild(tutorial, 180);
    tutorial->setMsg("画面を押している間は、ゆっくり歩きます。");
    tutorial->show();
    // 20 passes are a third of a second, more than the 0.1 s a message window takes to open.
    step(20);
    engine::Image image = shoot("messages_and_tutorial.png");
    // The message windows begin at 320 - 256 = 64, so x 20 lies left of them and shows the plain
    // light layer, whose red is 200. Any dimming would lower it.
    const uint8_t* screen = at(image, 20, 20);
    EXPECT_EQ(screen[0], 200) << "the tutorial does not dim the screen";
}

} // namespace

/*
 * Opens three screens of a launched game, the board list, the web picture viewer and the
 * completion picture, and checks what each shows, asks for and leaves behind. What a screen
 * depends on (save rows, scripted web replies, settings) is put in place before the screen is
 * created. A test then shows the screen, steps the driver a few frames and fetches the running
 * screen by its type. Web replies are keyed by address, so they only reach the viewer if it asks
 * for exactly the address the test used. A second fixture covers the case that needs other
 * settings.
 */
#include "RetiredTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/app/TZButton.h"
#include "game/data/BoardController.h"
#include "game/data/ReadBoardsController.h"
#include "game/data/StageController.h"
#include "game/host/HostServices.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/retired/ComicListLayer.h"
#include "game/scenes/retired/ComicViewLayer.h"
#include "game/scenes/retired/CompleteScene.h"
#include "game/scenes/shop/GachaScene.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class RetiredScreensTest : public RetiredTest {
protected:
    // Must equal the picture address in the default test settings: replies are registered under
    // it, and the viewer's request is compared with it.
    static constexpr const char* kPictureUrl = "https://example.invalid/picture.png";

    // Yields the raw file as a string because reply bodies are strings. An unreadable file gives
    // an empty string, which a test that needs a real picture has to rule out first.
    static std::string pngBytes() {
        std::optional<std::vector<uint8_t>> bytes =
            engine::FileUtils::getInstance()->readFile("bonus_complete.png");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    /// Every stage of the save at `rate` percent, rare stages included.
    static void setAllRates(float rate) {
        // The column holds a fraction, so 57.9 percent is written as 0.579000. There is no where
        // clause, so a single call covers the whole table.
        run(DBType::User, "update stage set complete_box_rate = " + std::to_string(rate / 100.0));
    }

    // Leaves the current screen by the key or by the button, then checks the cancel sound and the
    // type of the screen that follows. With backKey set the button is never read and may be null.
    // A failed assertion here ends only this helper, not the calling test.
    template <class Back> void expectBackTo(engine::Node* button, bool backKey) {
        const size_t played = effects().size();
        if (backKey) {
            driver.pressKey(engine::KeyCode::Back);
        } else {
            ASSERT_TRUE(driver.tapNode(button));
        }
        driver.step(2);
        // The count has to grow first: otherwise back() could read an empty list, or find a cancel
        // sound left by an earlier step.
        ASSERT_GT(effects().size(), played);
        EXPECT_NE(effects().back().find("cancel.mp3"), std::string::npos);
        EXPECT_NE(screen<Back>(), nullptr);
    }
};

// ---- signboard list ----------------------------------------------------------------------------

TEST_F(RetiredScreensTest, TheBoardListShowsReadBoardsAndBlankFramesForTheRest) {
    const std::vector<BoardData> boards = BoardController::getAllBoards();
    ASSERT_GE(boards.size(), 2u);
    // Only the second board is marked as read, and before the list is built, so row 0 must stay
    // blank while row 1 carries its message.
    ReadBoardsController::insert(boards[1].id);
    show(ComicListLayer::createScene());
    ComicListLayer* list = screen<ComicListLayer>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRows().size(), boards.size());
    EXPECT_EQ(list->getRows()[0]->getTitleText(), "");
    EXPECT_EQ(list->getRows()[1]->getTitleText(), boards[1].message);
    EXPECT_FALSE(list->getRows()[1]->isTouchEnabled());
    // The row height is cut to whole points before it is multiplied. With an adjust of 1, 0.12 *
    // 1136 = 136.32 becomes 136, so ten boards take 1360 points and not 1363.2.
    const float perRow = static_cast<float>(static_cast<int>(0.12f * 1136.0f * app.getPosAdjust()));
    EXPECT_FLOAT_EQ(list->getScrollView()->getContainerSize().height,
                    perRow * static_cast<float>(boards.size()));
}

TEST_F(RetiredScreensTest, WithoutBoardsTheListIsEmptyAndGrey) {
    run(DBType::Master, "delete from board");
    show(ComicListLayer::createScene());
    ComicListLayer* list = screen<ComicListLayer>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getRows().empty());
    EXPECT_FLOAT_EQ(list->getScrollView()->getContainerSize().height, 0.0f);
}

TEST_F(RetiredScreensTest, BackPathsLeadWhereEachScreenSays) {
    struct Case {
        const char* name;
        bool viewer;
        bool backKey;
    };
    for (const Case& c : {Case{"list button", false, false}, Case{"list key", false, true},
                          Case{"viewer button", true, false}, Case{"viewer key", true, true}}) {
        SCOPED_TRACE(c.name);
        show(c.viewer ? ComicViewLayer::createScene(0) : ComicListLayer::createScene());
        driver.step();
        engine::Node* back = driver.findByName("backButton");
        ASSERT_NE(back, nullptr);
        // Only the viewer's on-screen button leads to the title. The viewer's back key and both
        // ways out of the list lead to the picture book selection.
        if (c.viewer && !c.backKey) {
            expectBackTo<TitleScene>(back, c.backKey);
        } else {
            expectBackTo<PicturebookSelectScene>(back, c.backKey);
        }
    }
}

// ---- web picture viewer ------------------------------------------------------------------------

TEST_F(RetiredScreensTest, TheViewerShowsAPictureOnlyForAGoodReply) {
    const std::string png = pngBytes();
    ASSERT_FALSE(png.empty());
    // When failed is set, the connection itself fails and status and body are ignored.
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool failed;
        bool shown;
    };
    // A picture needs both status 200 and a body that decodes. The 404 case carries a valid
    // picture to show that the status counts on its own, and the cut picture keeps the valid start
    // of the file, so looking at its first bytes would not be enough to turn it down.
    const std::vector<Case> cases = {
        {"a picture", 200, png, false, true},
        {"not found", 404, png, false, false},
        {"server error", 500, "", false, false},
        {"an html page", 200, "<html>no</html>", false, false},
        {"a cut picture", 200, png.substr(0, png.size() / 2), false, false},
        {"too large", 200, std::string(ComicViewLayer::kMaxPictureBytes + 1, 'x'), false, false},
        {"no connection", 0, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failed) {
            http->fail(kPictureUrl, "refused");
        } else {
            http->respond(kPictureUrl, c.status, c.body);
        }
        // The request log runs on through all cases, so each case compares with its own starting
        // count. Exactly one more request also means that an error reply is not followed by a
        // second try.
        const size_t before = http->requests().size();
        show(ComicViewLayer::createScene(0));
        driver.step(2);
        ASSERT_EQ(http->requests().size(), before + 1);
        const engine::HttpRequest sent = http->requests().back();
        EXPECT_EQ(sent.url, kPictureUrl);
        EXPECT_EQ(sent.maxBodyBytes, ComicViewLayer::kMaxPictureBytes);
        EXPECT_FALSE(sent.followRedirects);
        ComicViewLayer* viewer = screen<ComicViewLayer>();
        ASSERT_NE(viewer, nullptr);
        engine::Sprite* picture = viewer->getPicture();
        EXPECT_EQ(picture != nullptr, c.shown);
        if (picture) {
            EXPECT_EQ(picture->getLocalZOrder(), ComicViewLayer::kPictureZ);
            // The middle of the 640 by 1136 window, at the picture's own size.
            EXPECT_FLOAT_EQ(picture->getPositionX(), 320.0f);
            EXPECT_FLOAT_EQ(picture->getPositionY(), 568.0f);
            EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
        }
    }
}

TEST_F(RetiredScreensTest, AReplyAfterTheViewerHasGoneIsDropped) {
    // The reply is held back so that the request is still open when the title replaces the viewer.
    http->hold(kPictureUrl, 200, pngBytes());
    show(ComicViewLayer::createScene(0));
    driver.step();
    // A weak pointer, because an owning one would keep the viewer alive and defeat the check
    // below.
    engine::WeakPtr<ComicViewLayer> viewer(screen<ComicViewLayer>());
    show(TitleScene::createScene(false));
    driver.step(2);
    // The viewer must be destroyed before the reply is released, or the reply would reach a living
    // screen and the test would prove nothing.
    ASSERT_EQ(viewer.get(), nullptr);
    http->release(kPictureUrl);
    driver.step(2);
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
    EXPECT_NE(screen<TitleScene>(), nullptr);
}

// The settings are handed to the base constructor, ahead of the launch in SetUp, so a different
// address needs a fixture of its own.
class UntrustedPictureTest : public RetiredTest {
protected:
    // Static because it runs while the base class is still being constructed. Everything but the
    // address stays as in the default test settings.
    static DeploymentSettings plainHttp() {
        DeploymentSettings settings = AppServices::testSettings();
        settings.webPictureUrl = "http://pictures.example.invalid/picture.png";
        return settings;
    }
    UntrustedPictureTest() : RetiredTest(plainHttp()) {}
};

TEST_F(UntrustedPictureTest, APlainWebAddressIsNotAskedFor) {
    const size_t before = http->requests().size();
    show(ComicViewLayer::createScene(0));
    driver.step(2);
    EXPECT_EQ(http->requests().size(), before);
    EXPECT_NE(screen<ComicViewLayer>(), nullptr);
}

// ---- completion picture ------------------------------------------------------------------------

TEST_F(RetiredScreensTest, TheCompletionPictureRevealsOneStripPerPercent) {
    // A rate above zero shows its whole percent plus one strips, and zero shows none. So 57.9 is
    // labelled 57 and has strips 0 to 57, the last of them fully visible after 57 * 0.05 = 2.85
    // seconds.
    struct Case {
        const char* name;
        float rate;
        std::string label;
        int strips;
        float lastFade; ///< seconds, or -1 for no fade
    };
    const std::vector<Case> cases = {
        {"none", 0.0f, "0", 0, -1.0f},
        {"one", 1.0f, "1", 2, 0.05f},
        {"fraction", 57.9f, "57", 58, 2.85f},
        {"full", 100.0f, "100", 101, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAllRates(c.rate);
        show(CompleteScene::createScene());
        CompleteScene* picture = screen<CompleteScene>();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(hasLabel(picture, c.label));
        std::vector<engine::Sprite*> strips;
        // Runs to 100 inclusive because a full picture has 101 strips. Going by number keeps the
        // vector in strip order, so front() is strip 0 and back() the last one revealed.
        for (int i = 0; i <= 100; ++i) {
            if (auto* strip =
                    dynamic_cast<engine::Sprite*>(picture->getChildByName("strip" + std::to_string(i)))) {
                strips.push_back(strip);
            }
        }
        ASSERT_EQ(static_cast<int>(strips.size()), c.strips);
        if (c.strips == 0) {
            continue;
        }
        // A strip is one hundredth of the silhouette's height, so the last of 58 starts at 57
        // hundredths. At 100 percent strip 100 would start right at the bottom, hence the cap at
        // the texture's height.
        const float stripHeight = picture->getChildByName("silhouette")->getContentSize().height * 0.01f;
        EXPECT_FLOAT_EQ(strips.back()->getTextureRect().origin.y + 0.0f,
                        std::min(stripHeight * static_cast<float>(c.strips - 1),
                                 strips.back()->getTexture()->pixelsHigh() * 1.0f))
            << "strips are cut from the top down";
        if (c.lastFade < 0.0f) {
            EXPECT_EQ(strips.back()->getOpacity(), 255);
            EXPECT_EQ(strips.back()->getNumberOfRunningActions(), 0u);
            continue;
        }
        driver.step();
        EXPECT_EQ(strips.front()->getOpacity(), 255) << "strip 0 shows at once";
        // At 60 frames a second 2.85 seconds are 171 frames; adding 0.5 rounds instead of cutting.
        // With the one step already made, the next call reaches frame 170, just before the end,
        // and the two after it pass the end.
        const int lastFrames = static_cast<int>(c.lastFade * 60.0f + 0.5f);
        driver.step(lastFrames - 2);
        EXPECT_LT(strips.back()->getOpacity(), 255);
        driver.step(2);
        EXPECT_EQ(strips.back()->getOpacity(), 255);
    }
}

TEST_F(RetiredScreensTest, AnEmptyStageTableGivesZeroAndTheBackPathsLeadToTheGacha) {
    run(DBType::User, "delete from stage");
    EXPECT_EQ(CompleteScene::completionRate(), 0);
    show(CompleteScene::createScene());
    ASSERT_NE(screen<CompleteScene>(), nullptr);
    EXPECT_TRUE(hasLabel(screen<CompleteScene>(), "0"));
    expectBackTo<GachaScene>(driver.findByName("backButton"), false);
    // The first way out has already replaced the screen, so it is opened again for the back key.
    show(CompleteScene::createScene());
    expectBackTo<GachaScene>(nullptr, true);
}

// ---- lifetime ----------------------------------------------------------------------------------

TEST_F(RetiredScreensTest, OpeningAndLeavingEachScreenAHundredTimesLeavesNothingBehind) {
    http->respond(kPictureUrl, 200, pngBytes());
    const std::vector<std::pair<const char*, std::function<engine::Scene*()>>> screens = {
        {"board list", [] { return ComicListLayer::createScene(); }},
        {"picture viewer", [] { return ComicViewLayer::createScene(0); }},
        {"completion picture", [] { return CompleteScene::createScene(); }},
    };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        long baseline = 0;
        // Round 0 only warms the caches. The baseline is read as round 1 begins, so a hundred
        // rounds are measured and a single object lost per round would show as a difference of
        // 100.
        for (int round = 0; round <= 100; ++round) {
            if (round == 1) {
                baseline = engine::Ref::liveObjectCount(); // after the pictures are cached
            }
            show(make());
            driver.step(2);
            // An empty scene takes over after each screen, so the baseline and the final count are
            // both read with the same kind of scene running.
            show(engine::Scene::create());
            driver.step(2);
        }
        EXPECT_EQ(engine::Ref::liveObjectCount(), baseline);
    }
}

} // namespace

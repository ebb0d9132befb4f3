/*
 * Checks the event banner of the title screen, from the server's reply to the page that opens on a
 * touch. The tests script the reply in a fake transport before showing the title, because the
 * title sends the request. A reply that can be read as a number of at least 1 slides the banner
 * in; other replies leave the screen as it was. Holding a reply back lets a test decide when it
 * arrives, even after the title has gone.
 */
#include "FlowTestSupport.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/side/EventCheckManager.h"

namespace {

class EventBannerTest : public FlowTest {
protected:
    void SetUp() override { launch(); }

    // Searches the running scene anew on each call, so null means that there is no banner at that
    // moment.
    engine::Node* banner() { return driver.findByName("eventBanner"); }
};

TEST_F(EventBannerTest, NoBannerWithoutAReadableEventOfOneOrMore) {
    struct Case {
        const char* what;
        std::function<void(engine::FakeHttpTransport&)> script;
    };
    const Case cases[] = {
        {"event 0", [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 200, "0"); }},
        {"event -2", [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 200, "-2"); }},
        {"a body that is no number", [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 200, "abc"); }},
        {"a failed request", [](engine::FakeHttpTransport& f) { f.fail(kEventUrl, "refused"); }},
    };
    for (const Case& c : cases) {
        c.script(*http);
        show(TitleScene::createScene(false));
        // The banner is in place 31 frames after a good reply in the next test, so sixty frames
        // are enough to rule out a late one.
        driver.step(60);
        EXPECT_EQ(banner(), nullptr) << c.what;
    }
}

TEST_F(EventBannerTest, AnEventSlidesTheBannerInAndATouchOpensItsPage) {
    // Both statuses must behave alike, as only the body counts; its trailing newline must not
    // spoil the number.
    for (int status : {200, 404}) {
        SCOPED_TRACE(status);
        http->hold(kEventUrl, status, "3\n");
        show(TitleScene::createScene(false));
        EXPECT_EQ(banner(), nullptr);
        http->release(kEventUrl);
        driver.step();
        engine::Node* shown = banner();
        ASSERT_NE(shown, nullptr) << "the status is not examined";
        const float w = driver.director().getWinSize().width;
        // The anchor is the middle of the bottom edge, so a y of minus its height puts the whole
        // banner just below the screen.
        EXPECT_EQ(shown->getPosition(), engine::Vec2(w / 2.0f, -shown->getContentSize().height));
        EXPECT_EQ(shown->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
        EXPECT_EQ(shown->getLocalZOrder(), 1);
        driver.step(15);
        EXPECT_LT(shown->getPositionY(), -1.0f) << "it waits a quarter second";
        // Fifteen frames of waiting and fifteen of sliding bring it to rest on the lower edge,
        // half a second in all.
        driver.step(15);
        EXPECT_EQ(shown->getPosition(), engine::Vec2(w / 2.0f, 0.0f));

        // Cleared just before the touch, so the single showWeb call counted below comes from it.
        AppServices::journal().clear();
        const size_t before = effects().size();
        driver.tap(shown->getWorldBoundingBox().origin + engine::Vec2(3.0f, 3.0f));
        ASSERT_EQ(effects().size(), before + 1);
        EXPECT_EQ(effects().back(), "click.mp3");
        const auto pages = AppServices::argsOf("showWeb");
        ASSERT_EQ(pages.size(), 1u);
        // The index counts from 0, so the settings must hold at least six pages.
        EXPECT_EQ(pages[0][0], HostServices::getInstance()->settings().webPages[5]);
    }
}

// The request outlives the screen that sent it. Its reply must still be taken in, leaving nothing
// pending, without touching the removed title or adding a banner to the new screen.
TEST_F(EventBannerTest, AReplyAfterTheTitleHasGoneReachesNobody) {
    http->hold(kEventUrl, 200, "3");
    show(TitleScene::createScene(false));
    show(PrepareScene::createScene());
    driver.step();
    ASSERT_EQ(screen<TitleScene>(), nullptr);
    EXPECT_EQ(http->release(kEventUrl), 1);
    driver.step(2);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
}

TEST(EventCheckManagerNumber, TheBodyIsReadAsADecimalIntLikeStrtol) {
    struct Case {
        const char* body;
        std::optional<int> number;
    };
    // Leading blanks and one sign are accepted and reading stops at the first non-digit, so
    // "42abc" gives 42. A sign needs a digit right after it. Unlike strtol, a number one past the
    // int range gives no value instead of the nearest limit.
    const Case cases[] = {
        {"3", 3},
        {"  \n42abc", 42},
        {"+7", 7},
        {"-12", -12},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"- 3", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventCheckManager::readNumber(c.body), c.number) << '"' << c.body << '"';
    }
}

class NoEventServerTest : public FlowTest {
protected:
    static DeploymentSettings withoutServer() {
        // Changes a copy, so other tests keep their server address.
        DeploymentSettings settings = AppServices::testSettings();
        settings.eventServerUrl.clear();
        return settings;
    }
    // The settings go in through the constructor, so they are in force before launch() runs.
    NoEventServerTest() : FlowTest({640.0f, 1136.0f}, withoutServer()) {}
};

TEST_F(NoEventServerTest, AnEmptyServerSettingSendsNothing) {
    launch();
    show(TitleScene::createScene(false));
    driver.step(5);
    // An empty request list shows that nothing was sent; a missing banner alone could also mean a
    // failed request.
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(driver.findByName("eventBanner"), nullptr);
}

} // namespace

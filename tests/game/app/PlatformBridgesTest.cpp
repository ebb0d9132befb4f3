/*
 * Checks what the game's bridge classes hand to the host for analytics, web pages, the app
 * version, sharing and ads. A test builds an AppServices before it calls a bridge, then reads the
 * recorded calls back by method name, one inner list of strings per call, in call order. Enum
 * arguments are cast from plain ints, so numbers outside the known tables can be tried as well.
 */
#include "AppTestSupport.h"
#include "game/app/AppVersion.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/SocialShare.h"
#include "game/app/WebLauncherManager.h"
#include "game/host/RecordingHost.h"
#include "game/scenes/shop/AdManager.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::vector<std::string>>;

TEST(GoogleAnalytics, ScreensSendTheirNamesAndUnknownValuesTheTitle) {
    AppServices services;
    // 12 and -1 have no name of their own and fall back to the title, which is also what 0 sends,
    // so the expected list holds it three times.
    for (int type : {0, 4, 9, 12, -1}) {
        GoogleAnalytics::sendScreen(static_cast<AnalyticsScreenType>(type));
    }
    EXPECT_EQ(AppServices::argsOf("sendScreen"),
              (Args{{"タイトル"}, {"無料or有料"}, {"ボーナス"}, {"タイトル"}, {"タイトル"}}));
}

TEST(GoogleAnalytics, EventsTakeCategoryActionAndLabelFromTheirTables) {
    struct Case {
        int category;
        const char* text;
        int label;
        int item;
        std::vector<std::string> sent;
    };
    // Category 2 looks its label up by number only when the text is empty: label 5 with "" sends
    // ランキング, but label 9 with "given" sends given. Categories 0, 1 and 7 send the text twice, as
    // action and as label. Category 3 takes its action from the item number and keeps the text as
    // label.
    const Case cases[] = {
        {2, "", 5, 0, {"ボタン", "押下", "ランキング"}},
        {2, "given", 0, 0, {"ボタン", "押下", "given"}},
        {2, "given", 9, 0, {"ボタン", "押下", "given"}},
        {2, "", 8, 0, {"ボタン", "押下", "シェア -リザルト-"}},
        {0, "World1", 0, 0, {"ワールドクリア", "World1", "World1"}},
        {1, "W1: 2-3", 0, 0, {"ステージクリア", "W1: 2-3", "W1: 2-3"}},
        {7, "W1: 2-3", 0, 0, {"ステージクリア", "W1: 2-3", "W1: 2-3"}},
        {3, "12: Sword", 0, 1, {"アイテム入手", "武器", "12: Sword"}},
        {3, "5: Fire", 0, 3, {"アイテム入手", "スキル", "5: Fire"}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because the check below expects exactly one recorded event.
        AppServices services;
        GoogleAnalytics::sendEvent(static_cast<AnalyticsCategoryType>(c.category), c.text,
                                   static_cast<AnalyticsButtonLabelType>(c.label),
                                   static_cast<AnalyticsItemActionType>(c.item));
        EXPECT_EQ(AppServices::argsOf("sendEvent"), Args{c.sent}) << c.category << " " << c.text;
    }
}

TEST(WebLauncherManager, EveryPageKindOpensItsAddressAndOthersTheStorePage) {
    AppServices services;
    const auto& pages = HostServices::getInstance()->settings().webPages;
    // 8, 100 and -1 have no page and must open page 0.
    for (int type : {0, 1, 2, 5, 7, 8, 100, -1}) {
        WebLauncherManager::show(static_cast<WebLauncherType>(type));
    }
    EXPECT_EQ(
        AppServices::argsOf("showWeb"),
        (Args{
            {pages[0]}, {pages[1]}, {pages[2]}, {pages[5]}, {pages[7]}, {pages[0]}, {pages[0]}, {pages[0]}}));
    EXPECT_EQ(pages[1], pages[2]);
}

TEST(AppVersion, TheHostReportsTheBuildsVersionAndNothingWithoutTheMethod) {
    AppServices services;
    EXPECT_EQ(AppVersion::getAppVersion(), RecordingHost::appVersion());
    EXPECT_FALSE(AppVersion::getAppVersion().empty());
    const auto& settings = HostServices::getInstance()->settings();
    // A handler is found by class, method name and signature together, so all three must match
    // here. The signature means no arguments and a String result.
    HostServices::getInstance()->desktopBridge().removeHandler(settings.hostActivityClass, "getAppVersion",
                                                               "()Ljava/lang/String;");
    EXPECT_EQ(AppVersion::getAppVersion(), "");
}

TEST(SocialShare, TextPictureAndRectangleArePassedOnInOrder) {
    AppServices services;
    SocialShare::postWithImage("hello", "/tmp/shot.png");
    SocialShare::postWithImageSize("hi", "/tmp/shot.png", 1.5f, 2.0f, 300.0f, 200.0f);
    EXPECT_EQ(AppServices::argsOf("postWithImage"), (Args{{"hello", "/tmp/shot.png"}}));
    EXPECT_EQ(AppServices::argsOf("postWithImageSize"),
              (Args{{"hi", "/tmp/shot.png", "1.5", "2", "300", "200"}}));
}

TEST(AdManager, PreparingAMovieMakesNoCallAndShowsNothing) {
    AppServices services;
    EXPECT_EQ(AdManager::getInstance(), AdManager::getInstance());
    EXPECT_FALSE(AdManager::getInstance()->createMovie());
    bool done = false;
    EXPECT_FALSE(AdManager::getInstance()->showMovie([&] { done = true; }));
    EXPECT_FALSE(done);
    // Must come before the banner call below, which does add an entry to the journal.
    EXPECT_EQ(AppServices::journal().size(), 0u);
    AdManager::getInstance()->hiddenBannerAdfuri(); // the desktop has no banner: silent
    EXPECT_EQ(AppServices::journal().callsTo("hideAdView").size(), 1u);
}

} // namespace

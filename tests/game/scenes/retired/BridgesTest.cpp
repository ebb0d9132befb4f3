// The network check and the interstitial bridge through the recording host, and the date window
// and spare event request on the engine clock and the fake web server.
#include "engine/net/HttpRequest.h"
#include "game/app/LocalizedString.h"
#include "game/scenes/flow/FlowTestSupport.h"
#include "game/scenes/retired/IntersAd.h"
#include "game/scenes/retired/Network.h"
#include "game/scenes/retired/NetworkManager.h"
#include "game/scenes/retired/TZDateUtils.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Starts from the shared test settings and overrides two of them: whether the desktop host says it
// is online, and the base address that the spare event request in the last test is expected to
// use.
DeploymentSettings settingsWith(bool online) {
    DeploymentSettings settings = AppServices::testSettings();
    settings.desktopNetworkOnline = online;
    settings.secondServerUrl = "https://second.example.invalid/";
    return settings;
}

class BridgesTest : public FlowTest {
protected:
    // The settings go in through the base constructor, so the online flag is fixed before SetUp
    // launches the app. Changing it later in a test body is not what these cases exercise.
    explicit BridgesTest(bool online = false) : FlowTest({640.0f, 1136.0f}, settingsWith(online)) {}
    void SetUp() override { launch(); }

    static std::vector<engine::HostCall> callsTo(const std::string& method) {
        return AppServices::journal().callsTo(method);
    }
};

// TEST_F builds its fixture without arguments, so the online variant needs a class of its own to
// pass true.
class OnlineBridgesTest : public BridgesTest {
protected:
    OnlineBridgesTest() : BridgesTest(true) {}
};

/// The Unix time of noon on a local date.
int64_t localNoon(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies on that date; 0 would
    // shift summer dates by an hour in zones that use it.
    date.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&date));
}

} // namespace

TEST_F(BridgesTest, OfflineTheCheckAsksTheHostAndMakesAnUnattachedErrorDialog) {
    const DeploymentSettings& settings = HostServices::getInstance()->settings();
    EXPECT_FALSE(Network::isConected());
    // This asks the host a second time, which is why two calls are counted below. The dialog comes
    // back without a parent, so showing it is left to the caller.
    ComPopupLayer* dialog = NetworkManager::isConected();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(hasLabel(dialog, LocalizedString("ComDialogInAppErrorTimeoutMes")));
    // Guards the label check above: with a missing text, that check would be looking for an empty
    // string.
    EXPECT_FALSE(LocalizedString("ComDialogInAppErrorTimeoutMes").empty());

    const std::vector<engine::HostCall> calls = callsTo("isNetworkConected");
    ASSERT_EQ(calls.size(), 2u);
    for (const engine::HostCall& call : calls) {
        EXPECT_EQ(call.target, settings.hostActivityClass);
        EXPECT_EQ(call.signature, "()Z");
        EXPECT_FALSE(call.found) << "the desktop host lacks the method unless the settings say online";
    }

    // Any name is asked with the bool signature; a missing method answers false.
    EXPECT_FALSE(helper::network::callStaticBoolMethod("isSomethingElse"));
    ASSERT_EQ(callsTo("isSomethingElse").size(), 1u);
    EXPECT_EQ(callsTo("isSomethingElse")[0].signature, "()Z");
    // A null method name is answered with false too, so callers get the same result as for a
    // missing method.
    EXPECT_FALSE(helper::network::callStaticBoolMethod(nullptr));
}

TEST_F(OnlineBridgesTest, OnlineTheCheckGivesNullAndCreatesNothing) {
    EXPECT_TRUE(Network::isConected());
    // Comparing the live object count shows that no dialog was built and then thrown away, which
    // the null result alone would not show.
    const long before = engine::TestDriver::liveObjects();
    EXPECT_EQ(NetworkManager::isConected(), nullptr);
    EXPECT_EQ(engine::TestDriver::liveObjects(), before);
    const std::vector<engine::HostCall> calls = callsTo("isNetworkConected");
    ASSERT_EQ(calls.size(), 2u);
    // The first call comes from Network and the second from NetworkManager. With the online
    // setting the host has the method, so the call is found.
    EXPECT_TRUE(calls[1].found);
}

TEST_F(BridgesTest, TheInterstitialCallsTheAdModulesClassByNameAndSignature) {
    IntersAd* bridge = IntersAd::sharedIntersAd();
    EXPECT_EQ(IntersAd::sharedIntersAd(), bridge);
    bridge->load();
    bridge->createInterstitial("spot-7", 3, 4);
    bridge->showInterstitialView();
    bridge->createInterstitial(nullptr, 0, 0);
    bridge->release();

    const std::string& classPath = HostServices::getInstance()->settings().interstitialClass;
    const std::vector<engine::HostCall> created = callsTo("createInterstitial");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].target, classPath);
    // In JNI notation this is one String and two ints, returning void. The Java method must match
    // it exactly, or the lookup by name and signature fails.
    EXPECT_EQ(created[0].signature, "(Ljava/lang/String;II)V");
    // The journal keeps arguments as text, so the ints 3 and 4 are compared as "3" and "4".
    EXPECT_EQ(created[0].args, (std::vector<std::string>{"spot-7", "3", "4"}));
    EXPECT_EQ(created[1].args.at(0), "") << "a null spot id is passed as an empty string";
    const std::vector<engine::HostCall> shown = callsTo("showInterstitialView");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].target, classPath);
    EXPECT_EQ(shown[0].signature, "()V");
    // Both values are read after release() has run, so releasing the bridge resets neither the
    // created flag nor the count of shows.
    EXPECT_TRUE(HostServices::getInstance()->ads().interstitialCreated());
    EXPECT_EQ(HostServices::getInstance()->ads().interstitialShows(), 1);
}

// The expected values fit this rule: the year lies between the two years, and the month is
// strictly between the two months, or is the start month from its day on, or the end month up to
// its day. So 2016-11-05 counts as inside 2015-11-01 to 2016-02-28: 2016 is in range, and day 5 of
// the start month is past day 1.
TEST_F(BridgesTest, TheDateWindowTestsTheYearAndTheMonthDayApart) {
    struct Case {
        int start[3];
        int end[3];
        int today[3];
        bool inside;
    };
    for (const Case& c : {
             Case{
                 {2015, 5, 10}, {2015, 5, 20}, {2015, 5, 25}, true}, // the start month counts from its day on
             Case{{2015, 5, 10}, {2015, 5, 20}, {2015, 5, 9}, true}, // and the end month up to its day
             Case{{2015, 5, 10}, {2015, 6, 20}, {2015, 5, 9}, false},
             Case{{2015, 12, 20}, {2016, 1, 10}, {2015, 12, 24}, true},
             Case{{2015, 12, 20}, {2016, 1, 10}, {2016, 1, 5}, true},
             Case{{2015, 12, 20}, {2016, 1, 10}, {2016, 1, 15}, false},
             Case{{2015, 11, 1}, {2016, 2, 28}, {2016, 11, 5}, true},
             Case{{2015, 3, 1}, {2015, 6, 30}, {2015, 4, 15}, true},
             Case{{2015, 3, 1}, {2015, 6, 30}, {2015, 7, 1}, false},
             Case{{2015, 3, 1}, {2015, 6, 30}, {2016, 4, 15}, false}, // the year is out of range
             Case{{2015, 0, 32},
                  {2015, 13, 0},
                  {2015, 4, 15},
                  true}, // odd months and days: the formula as written
             Case{{2015, 13, 1}, {2015, 0, 1}, {2015, 4, 15}, false},
         }) {
        SCOPED_TRACE(testing::Message() << c.today[0] << "-" << c.today[1] << "-" << c.today[2] << " in "
                                        << c.start[0] << "-" << c.start[1] << "-" << c.start[2]);
        // isPeriod takes no date for today, so the engine clock has to be set before each call.
        setNow(localNoon(c.today[0], c.today[1], c.today[2]));
        EXPECT_EQ(TZDateUtils::isPeriod(c.start[0], c.start[1], c.start[2], c.end[0], c.end[1], c.end[2]),
                  c.inside);
    }
}

TEST_F(BridgesTest, TheSpareEventRequestSendsOneGetAndDropsAnyAnswer) {
    const std::string url = "https://second.example.invalid/index.html";
    http->respond(url, 200, "42");
    EXPECT_EQ(TZDateUtils::getEventId(), 0);
    // The call has already returned 0 by the time an answer can arrive. These steps let the
    // request finish before the next block gives the same address a different answer.
    driver.step(3);
    http->respond(url, 500, "<html>error</html>");
    EXPECT_EQ(TZDateUtils::getEventId(), 0);
    driver.step(3);
    http->fail(url, "no connection");
    EXPECT_EQ(TZDateUtils::getEventId(), 0);
    driver.step(3);
    std::vector<std::string> sent;
    for (const engine::HttpRequest& request : http->requests()) {
        sent.push_back(request.url);
    }
    // The list holds requests to other addresses as well, so only this one is counted: one request
    // for each call, whether it was answered, refused or failed.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), url), 3);
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
}

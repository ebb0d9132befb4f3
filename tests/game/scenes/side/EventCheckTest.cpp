// The web checks behind the title's event banner and the compensation code, against the fake web
// server: what each reply becomes, where the code goes in the address, and when nothing is sent.
#include "RecordingEventListener.h"
#include "SideTestSupport.h"
#include "engine/core/Log.h"
#include "game/host/HostServices.h"
#include "game/scenes/side/EventCheckDelegate.h"
#include "game/scenes/side/EventCheckManager.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The address that getHotenMoney("ABC123") must build from the event server of the test settings.
// The scripted replies are filed under this exact string, so a change in how the address is put
// together shows up as a missing reply.
constexpr const char* kCodeUrl = "https://example.invalid/quimbel/ABC123.html";

// The listener belongs to the fixture and outlives the checkers made in a test. Its reports pile
// up from one request to the next, so a test that loops over cases clears the list it is about to
// compare.
class EventCheckTest : public SideTest {
protected:
    void SetUp() override { launch(); }

    /// Sends one request on a fresh checker, then lets the reply arrive.
    void ask(const std::function<void(EventCheckManager&)>& send) {
        // The checker is local to this call, and the two steps run while it is still held and
        // attached. A reply that came later than those steps would not be seen by the expectations
        // that follow.
        auto checker = EventCheckManager::create();
        checker->setDelegate(&listener);
        send(*checker);
        driver.step(2);
    }

    /// Makes the game see `base` as its event server.
    static void useEventServer(const std::string& base) {
        // Starts from the ordinary test settings so that the server address is the one difference.
        // The services are replaced after launch() has run, so a checker made afterwards must read
        // the address from the current instance and not from a copy taken at launch.
        DeploymentSettings settings = AppServices::testSettings();
        settings.eventServerUrl = base;
        HostServices::setInstance(std::make_unique<HostServices>(settings, nullptr));
    }

    RecordingEventListener listener;
};

// For the event page a failure means silence: an unreadable body, an oversized body or a lost
// connection leaves the list empty. A number counts even under a 404, which is the opposite of how
// the code page treats its status.
TEST_F(EventCheckTest, EventPageReportsOnlyAReadableNumberWhateverTheStatus) {
    struct Case {
        const char* what;
        std::function<void(engine::FakeHttpTransport&)> script;
        std::vector<int> reports;
    };
    // The last two cases sit on either side of the cap. 1025 sevens are one byte too many and give
    // no report, while "4" and 1023 blanks make exactly 1024 bytes and still read as 4.
    const Case cases[] = {
        {"zero", [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 200, "0"); }, {0}},
        {"blanks around", [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 200, " 12\n"); }, {12}},
        {"404 with a number", [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 404, "3"); }, {3}},
        {"an HTML error page",
         [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 500, "<html>Internal Error</html>"); },
         {}},
        {"no connection", [](engine::FakeHttpTransport& f) { f.fail(kEventUrl, "refused"); }, {}},
        {"a body over 1 KiB",
         [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 200, std::string(1025, '7')); },
         {}},
        {"a body of exactly 1 KiB",
         [](engine::FakeHttpTransport& f) { f.respond(kEventUrl, 200, "4" + std::string(1023, ' ')); },
         {4}},
    };
    for (const Case& c : cases) {
        listener.events.clear();
        c.script(*http);
        ask([](EventCheckManager& checker) { checker.getEventId(); });
        EXPECT_EQ(listener.events, c.reports) << c.what;
        // The two checks answer through separate lists, so an event reply must leave the amounts
        // untouched.
        EXPECT_TRUE(listener.amounts.empty()) << c.what;
    }
}

// Unlike the event page, a code request is always answered in these cases: every failure becomes a
// single report of 0, so the caller is not left waiting. The status matters here, since a 404 or
// 302 with a good number still gives 0.
TEST_F(EventCheckTest, CodePageReportsOnceWithTheAmountOfAGoodReplyElseZero) {
    struct Case {
        const char* what;
        std::function<void(engine::FakeHttpTransport&)> script;
        int amount;
    };
    // The limits are tested just past their edges. 2147483648 is one more than a 32-bit int can
    // hold and must become 0, not wrap to a negative amount. "5000" and 61 blanks make 65 bytes,
    // one over the cap of 64, so the readable number at the front is dropped too.
    const Case cases[] = {
        {"an amount", [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, "5000"); }, 5000},
        {"a negative amount is reported as said",
         [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, "-500"); }, -500},
        {"trailing text ignored", [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, "12abc"); },
         12},
        {"eleven digits", [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, "12345678901"); }, 0},
        {"2147483648", [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, "2147483648"); }, 0},
        {"not a number", [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, "abc"); }, 0},
        {"empty", [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, ""); }, 0},
        {"404 with a number", [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 404, "5000"); }, 0},
        {"302", [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 302, "5000"); }, 0},
        {"no connection", [](engine::FakeHttpTransport& f) { f.fail(kCodeUrl, "refused"); }, 0},
        {"a body over 64 bytes",
         [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, "5000" + std::string(61, ' ')); }, 0},
        {"10 KiB of digits",
         [](engine::FakeHttpTransport& f) { f.respond(kCodeUrl, 200, std::string(10240, '9')); }, 0},
    };
    for (const Case& c : cases) {
        listener.amounts.clear();
        c.script(*http);
        ask([](EventCheckManager& checker) { checker.getHotenMoney("ABC123"); });
        // Comparing the whole list checks the amount and the number of reports together; a second
        // report of the same amount would fail.
        EXPECT_EQ(listener.amounts, std::vector<int>{c.amount}) << c.what;
        EXPECT_TRUE(listener.events.empty()) << c.what;
    }
}

// Looks at the request that went out, not at the reply. Whatever the player types must stay a
// single path segment, so that it can neither climb out of the folder nor start a query or a
// fragment.
TEST_F(EventCheckTest, TheCodeIsOnePercentEncodedSegmentOfTheCodeFolder) {
    struct Case {
        const char* code;
        const char* url;
    };
    // Encoding works on UTF-8 bytes, so the two Japanese characters become six escapes. Dots are
    // left as they are, and "../x" is held in place by its encoded slash. A typed percent sign
    // becomes %25, which turns "%2e" into "%252e" and keeps the server from decoding it to a dot.
    const Case cases[] = {
        {"ab/c d", "https://example.invalid/quimbel/ab%2Fc%20d.html"},
        {"補填", "https://example.invalid/quimbel/%E8%A3%9C%E5%A1%AB.html"},
        {"../x", "https://example.invalid/quimbel/..%2Fx.html"},
        {"?a=1#b", "https://example.invalid/quimbel/%3Fa%3D1%23b.html"},
        {"%2e%2e", "https://example.invalid/quimbel/%252e%252e.html"},
        {"\\", "https://example.invalid/quimbel/%5C.html"},
        {" ", "https://example.invalid/quimbel/%20.html"},
    };
    for (const Case& c : cases) {
        const size_t before = http->requests().size();
        ask([&c](EventCheckManager& checker) { checker.getHotenMoney(c.code); });
        const auto sent = http->requests();
        // Stops the test if nothing was sent, because back() on an empty list is undefined.
        // Comparing with the earlier count also shows that the last entry belongs to this case.
        ASSERT_EQ(sent.size(), before + 1) << c.code;
        EXPECT_EQ(sent.back().url, c.url) << c.code;
        EXPECT_EQ(sent.back().maxBodyBytes, EventCheckManager::kCodeBodyCap);
        EXPECT_FALSE(sent.back().logUrl) << "the address carries the code";
    }
}

// Plain http is accepted for the loopback hosts alone. The host must match as a whole:
// "127.0.0.1.example.com" begins like the loopback address but is refused. Refused or sent, the
// caller hears a single 0, since no amount is scripted for these addresses.
TEST_F(EventCheckTest, TheCodeTravelsOnlyOverHttpsOrToThisMachine) {
    struct Case {
        const char* base;
        bool sent;
    };
    const Case cases[] = {
        {"http://example.com/", false},
        {"ftp://example.com/", false},
        {"", false},
        {"http://127.0.0.1.example.com/", false},
        {"https://example.com/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://localhost:9/", true},
        {"http://[::1]:8080", true},
    };
    for (const Case& c : cases) {
        useEventServer(c.base);
        listener.amounts.clear();
        const size_t before = http->requests().size();
        // Written out instead of using ask(), because the listener has to be looked at between the
        // call and the first step. Even a request refused on the spot must report later, so a
        // caller is not called back while still inside getHotenMoney().
        auto checker = EventCheckManager::create();
        checker->setDelegate(&listener);
        checker->getHotenMoney("ABC123");
        EXPECT_TRUE(listener.amounts.empty()) << "never answered inside the call: " << c.base;
        driver.step(2);
        EXPECT_EQ(http->requests().size(), before + (c.sent ? 1 : 0)) << c.base;
        EXPECT_EQ(listener.amounts, std::vector<int>{0}) << "one report, 0: " << c.base;
    }
}

// Takes one code through three failures that could be logged: a refused connection, an address
// that may not carry the code, and a client already shut down. The log goes to a file for the
// duration so that its text can be searched.
TEST_F(EventCheckTest, NoLogLineHoldsTheCodeOrItsAddress) {
    const auto capture = std::filesystem::temp_directory_path() / "event-check-log.txt";
    // A file left by an earlier run could hold lines that this run did not write, so it is removed
    // before logging starts.
    std::filesystem::remove(capture);
    ASSERT_TRUE(engine::Log::setFile(capture.string()));
    http->fail("https://example.invalid/quimbel/SECRET42.html", "refused");
    ask([](EventCheckManager& checker) { checker.getHotenMoney("SECRET42"); });
    useEventServer("http://example.com/");
    ask([](EventCheckManager& checker) { checker.getHotenMoney("SECRET42"); });
    // Comes last of the three because the client takes no more work afterwards. The event server
    // is still the refused one at this point.
    engine::HttpClient::getInstance()->shutdown();
    ask([](EventCheckManager& checker) { checker.getHotenMoney("SECRET42"); });
    engine::Log::setFile("");
    std::ifstream in(capture);
    std::stringstream text;
    text << in.rdbuf();
    // Without this check an empty log would satisfy the search below and prove nothing.
    EXPECT_NE(text.str(), "") << "the failures were logged";
    EXPECT_EQ(text.str().find("SECRET42"), std::string::npos) << text.str();
    std::filesystem::remove(capture);
}

// Holds the reply back so that the checker can lose its listener and its last outside owner while
// the request is open. The request itself must then keep the checker alive, and let go of it once
// the reply has been handled.
TEST_F(EventCheckTest, AReplyReachesADetachedListenerNeverAndTheCheckerIsFreedAfterIt) {
    http->hold(kCodeUrl, 200, "5000");
    // A weak pointer sees whether the checker still exists without keeping it alive itself.
    std::weak_ptr<EventCheckManager> watch;
    {
        auto checker = EventCheckManager::create();
        watch = checker;
        checker->setDelegate(&listener);
        checker->getHotenMoney("ABC123");
        checker->setDelegate(nullptr);
    }
    EXPECT_FALSE(watch.expired()) << "the request in flight keeps it";
    // One held reply is let go, which proves that the request was really waiting. The steps after
    // it give the reply time to reach the checker.
    EXPECT_EQ(http->release(kCodeUrl), 1);
    driver.step(2);
    EXPECT_TRUE(listener.amounts.empty());
    EXPECT_TRUE(watch.expired()) << "freed once its reply was handled";
}

// A second request on the same checker neither replaces nor cancels the first. The reports come in
// the order of the requests, and getValue() keeps the later amount, 70.
TEST_F(EventCheckTest, TwoRequestsOnOneCheckerGiveTwoReports) {
    http->respond(kCodeUrl, 200, "5000");
    http->respond("https://example.invalid/quimbel/OTHER.html", 200, "70");
    auto checker = EventCheckManager::create();
    checker->setDelegate(&listener);
    checker->getHotenMoney("ABC123");
    checker->getHotenMoney("OTHER");
    driver.step(2);
    EXPECT_EQ(listener.amounts, (std::vector<int>{5000, 70}));
    EXPECT_EQ(checker->getValue(), 70);
}

// A held reply that is never released must not leave its checker alive for good. shutdown() has to
// drop the pending request before it returns, since no step follows before the check.
TEST_F(EventCheckTest, ShutdownFreesACheckerWaitingForItsReply) {
    http->hold(kCodeUrl, 200, "5000");
    std::weak_ptr<EventCheckManager> watch;
    {
        auto checker = EventCheckManager::create();
        watch = checker;
        checker->getHotenMoney("ABC123");
    }
    engine::HttpClient::getInstance()->shutdown();
    EXPECT_TRUE(watch.expired());
}

} // namespace

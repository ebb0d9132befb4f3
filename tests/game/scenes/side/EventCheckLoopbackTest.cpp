// The event and compensation-code checks over real HTTP: the game's client on libcurl against a
// server on 127.0.0.1, named as the event server. What each reply becomes, the path the server
// sees, a time-out, and a listener that goes away while its request is in flight.
#include "RecordingEventListener.h"
#include "SideTestSupport.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackHttpServer.h"
#include "game/host/HostServices.h"
#include "game/scenes/side/EventCheckDelegate.h"
#include "game/scenes/side/EventCheckManager.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

/// Every request of the game's client gets this total time-out (seconds), so a slow server fails
/// within a test's patience.
constexpr double kShortTimeout = 0.5;

/// libcurl below a cap on every request's total time-out.
class ShortTimeoutTransport : public engine::HttpTransport {
public:
    void start(uint64_t id, const engine::HttpRequest& request, Completion done) override {
        engine::HttpRequest shortened = request;
        shortened.totalTimeoutSeconds = kShortTimeout;
        curl_.start(id, shortened, std::move(done));
    }
    void cancel(uint64_t id) override { curl_.cancel(id); }
    void shutdown() override { curl_.shutdown(); }

private:
    engine::CurlHttpTransport curl_;
};

class EventCheckLoopbackTest : public SideTest {
protected:
    void SetUp() override {
        httplib::Server& routes = server.routes();
        // One request a connection: the server never waits on an idle client to stop.
        routes.set_keep_alive_max_count(1);
        routes.set_logger([this](const httplib::Request& request, const httplib::Response&) {
            std::lock_guard<std::mutex> lock(pathsMutex);
            paths.push_back(request.target);
        });
        routes.Get("/quimbelevent.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("12\n", "text/plain");
        });
        routes.Get("/quimbel/ABC123.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("5000", "text/plain");
        });
        routes.Get("/quimbel/BIG.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("5000" + std::string(100, ' '), "text/plain");
        });
        routes.Get("/quimbel/SLOW.html", [this](const httplib::Request&, httplib::Response& res) {
            LoopbackHttpServer::waitFor([this] { return releaseSlow.load(); }, 5.0);
            res.set_content("5000", "text/plain");
        });
        routes.Get("/quimbel/HELD.html", [this](const httplib::Request&, httplib::Response& res) {
            heldEntered = true;
            LoopbackHttpServer::waitFor([this] { return releaseHeld.load(); }, 5.0);
            res.set_content("5000", "text/plain");
        });
        ASSERT_TRUE(server.start());
        engine::HttpClient::setInstance(std::make_unique<engine::HttpClient>(
            std::make_unique<ShortTimeoutTransport>(),
            [](std::function<void()> task) { engine::Director::getInstance()->postTask(std::move(task)); }));
        DeploymentSettings settings = AppServices::testSettings();
        settings.eventServerUrl = server.url("/");
        HostServices::setInstance(std::make_unique<HostServices>(settings, nullptr));
        launch();
    }

    void TearDown() override {
        releaseSlow = true;
        releaseHeld = true;
        engine::HttpClient::destroyInstance();
        server.stop();
    }

    /// Steps the game until nothing is in flight (bounded by the wall clock), then once more.
    void stepUntilAnswered() {
        LoopbackHttpServer::waitFor(
            [this] {
                driver.step();
                return engine::HttpClient::getInstance()->pendingCount() == 0;
            },
            5.0);
        driver.step();
    }

    /// One code request on a fresh checker; the amounts reported.
    std::vector<int> askCode(const std::string& code) {
        RecordingEventListener listener;
        auto checker = EventCheckManager::create();
        checker->setDelegate(&listener);
        checker->getHotenMoney(code);
        stepUntilAnswered();
        checker->setDelegate(nullptr);
        return listener.amounts;
    }

    std::vector<std::string> serverPaths() {
        std::lock_guard<std::mutex> lock(pathsMutex);
        return paths;
    }

    LoopbackHttpServer server;
    std::atomic<bool> releaseSlow{false};
    std::atomic<bool> releaseHeld{false};
    std::atomic<bool> heldEntered{false};
    std::mutex pathsMutex;
    std::vector<std::string> paths;
};

} // namespace

TEST_F(EventCheckLoopbackTest, TheEventPageAndTheCodePagesAnswerOverRealHttp) {
    RecordingEventListener listener;
    auto checker = EventCheckManager::create();
    checker->setDelegate(&listener);
    checker->getEventId();
    stepUntilAnswered();
    EXPECT_EQ(listener.events, std::vector<int>{12});

    struct Case {
        const char* code;
        int amount;
    };
    const Case cases[] = {
        {"ABC123", 5000},
        {"UNKNOWN", 0}, // 404
        {"BIG", 0},     // over the code page's cap
        {"SLOW", 0},    // slower than the time-out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(askCode(c.code), std::vector<int>{c.amount}) << c.code;
    }
    releaseSlow = true;
}

TEST_F(EventCheckLoopbackTest, TheServerReceivesTheCodeAsOneEncodedSegment) {
    EXPECT_EQ(askCode("ab/c d"), std::vector<int>{0});
    const std::string encoded = "/quimbel/ab%2Fc%20d.html";
    auto logged = [this, &encoded] {
        const std::vector<std::string> seen = serverPaths();
        return std::find(seen.begin(), seen.end(), encoded) != seen.end();
    };
    EXPECT_TRUE(LoopbackHttpServer::waitFor(logged, 3.0)) << "the server never saw " << encoded;
}

TEST_F(EventCheckLoopbackTest, AListenerGoneWhileItsRequestIsInFlightHearsNothing) {
    auto listener = std::make_unique<RecordingEventListener>();
    std::weak_ptr<EventCheckManager> watched;
    {
        auto checker = EventCheckManager::create();
        watched = checker;
        checker->setDelegate(listener.get());
        checker->getHotenMoney("HELD");
        ASSERT_TRUE(LoopbackHttpServer::waitFor([this] { return heldEntered.load(); }, 3.0));
        // The listener goes, as a popup does: it detaches first.
        checker->setDelegate(nullptr);
    }
    listener.reset();
    EXPECT_FALSE(watched.expired()) << "the request in flight keeps its checker";
    releaseHeld = true;
    stepUntilAnswered();
    EXPECT_TRUE(watched.expired()) << "freed once its reply was handled";
}

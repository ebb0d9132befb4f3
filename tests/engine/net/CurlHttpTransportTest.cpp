// The HTTP client on libcurl against a loopback server (127.0.0.1 only, started per test): real
// replies, time-outs, the body cap with and without a length, a cut connection, cancel, shutdown
// with transfers in flight, the cap on concurrent transfers, and the transport's own promise that no
// completion runs once cancel() returned. Every wait is bounded and polls.
#include "engine/net/CurlHttpTransport.h"

#include "engine/core/TaskQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// The thread check is stored when the callback runs, because afterwards the test could no longer
// tell where it ran.
struct Received {
    HttpResponse response;
    bool onMainThread = false;
};

/// A port on 127.0.0.1 that nothing listens on (bound, read, closed).
int unusedLoopbackPort() {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to pick a free port, and getsockname then reads back which one it
    // chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    // If either call fails, port keeps its initial 0 and that is what the caller gets.
    if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(sock);
    return port;
}

// Each test runs a real server and a real curl transport. A request goes from get() through the
// client to the transport, its completion is posted to the queue, and pumpUntil() drains that
// queue on the test thread, where the callback fills received. Waiting with waitFor() alone
// delivers no replies.
class LoopbackHttp : public ::testing::Test {
protected:
    void SetUp() override {
        // Enough server threads that the client's own limit is what caps concurrency.
        server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        // One request per connection keeps an idle kept-alive connection from occupying a server
        // thread.
        server.set_keep_alive_max_count(1);
        server.Get("/n", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("12\n", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("3", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // The counter tells a test that its request has really reached the server. The wait
            // that follows is bounded, so a test that forgets to release it can't hang the server
            // for good.
            ++slowEntered;
            waitFor([this] { return releaseSlow.load(); }, 5.0);
            res.set_content("slow", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2000, 'b'), "text/plain");
        });
        server.Get("/big-unsized", [](const httplib::Request&, httplib::Response& res) {
            // A chunked reply announces no length, so the client can discover an oversized body
            // only while reading. Four pieces of 500 bytes go out at offsets 0, 500, 1000 and
            // 1500, and the call at 2000 ends the body. With a cap of 1000 the third piece is the
            // one that exceeds it.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 2000) {
                    sink.done();
                    return true;
                }
                std::string piece(500, 'c');
                return sink.write(piece.data(), piece.size());
            });
        });
        server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // The reply announces 1000 bytes but delivers 100, so the client sees a started body
            // that can't be completed.
            res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) {
                    std::string first(100, 'k');
                    sink.write(first.data(), first.size());
                    return true;
                }
                return false; // drop the connection with 900 bytes still owed
            });
        });
        server.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
            int now = ++inGate;
            int seen = maxInGate.load();
            // Handlers run in parallel, so the maximum is raised with a compare-and-swap loop. A
            // failed exchange reloads seen: if now is 5 and another handler has just stored 6, the
            // loop ends without lowering the maximum.
            while (now > seen && !maxInGate.compare_exchange_weak(seen, now)) {
            }
            waitFor([this] { return gateOpen.load(); }, 5.0);
            // The count drops before the reply is sent. Otherwise the client could start its next
            // transfer while this one was still counted, and the maximum would read one too high.
            --inGate;
            res.set_content("through", "text/plain");
        });
        ASSERT_TRUE(loopback.start()) << "the loopback server did not start";

        auto owned = std::make_unique<CurlHttpTransport>();
        // The client takes ownership of the transport, so this raw pointer is good for inspection
        // only until the client is reset.
        transport = owned.get();
        client = std::make_unique<HttpClient>(
            std::move(owned), [this](std::function<void()> task) { queue.post(std::move(task)); });
    }

    void TearDown() override {
        // The client goes first, while the server and the queue still exist, so its transfers end
        // before anything they use. The flags then let waiting handlers return, so that stopping
        // the server doesn't have to sit out their five seconds.
        client.reset();
        releaseSlow = true;
        gateOpen = true;
        loopback.stop();
        queue.close();
    }

    static bool waitFor(const std::function<bool()>& done, double seconds) {
        return LoopbackHttpServer::waitFor(done, seconds);
    }

    /// Runs the main loop until `done` or `seconds` passed.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 3.0) {
        return waitFor(
            [&] {
                // Draining before each check makes callbacks run on the calling thread and lets
                // the condition see their effects in the same round.
                queue.drain();
                return done();
            },
            seconds);
    }

    std::string url(const std::string& path) const { return loopback.url(path); }

    HttpRequestHandle get(const std::string& path, size_t cap = HttpRequest::kDefaultMaxBodyBytes,
                          double totalTimeout = HttpRequest::kDefaultTotalTimeoutSeconds) {
        HttpRequest request;
        // A path that already begins with "http" is used as a full address, which lets a test aim
        // at a port other than the server's.
        request.url = path.rfind("http", 0) == 0 ? path : url(path);
        request.maxBodyBytes = cap;
        request.totalTimeoutSeconds = totalTimeout;
        return client->send(request, [this](const HttpResponse& response) {
            // No lock is needed around received, because callbacks run inside drain() on the test
            // thread.
            received.push_back({response, std::this_thread::get_id() == mainThread});
        });
    }

    /// Sends one request and waits (bounded) for its single reply.
    HttpResponse fetch(const std::string& path, size_t cap = HttpRequest::kDefaultMaxBodyBytes,
                       double totalTimeout = HttpRequest::kDefaultTotalTimeoutSeconds) {
        received.clear();
        get(path, cap, totalTimeout);
        EXPECT_TRUE(pumpUntil([&] { return !received.empty(); })) << "no reply for " << path;
        // The condition can't become true, so this simply keeps draining for 0.05 seconds, giving
        // a wrongly repeated callback time to show up in the size check.
        pumpUntil([] { return false; }, 0.05);
        EXPECT_EQ(received.size(), 1u);
        // A failed EXPECT doesn't stop the function, so the empty case must return before
        // received[0] is read.
        if (received.empty()) {
            return HttpResponse::failure("no reply");
        }
        EXPECT_TRUE(received[0].onMainThread);
        return received[0].response;
    }

    LoopbackHttpServer loopback;
    // This reference is initialised from loopback and therefore has to be declared after it.
    httplib::Server& server = loopback.routes();
    std::atomic<int> slowEntered{0};
    std::atomic<bool> releaseSlow{false};
    std::atomic<int> inGate{0};
    std::atomic<int> maxInGate{0};
    std::atomic<bool> gateOpen{false};

    TaskQueue queue;
    CurlHttpTransport* transport = nullptr;
    std::unique_ptr<HttpClient> client;
    std::vector<Received> received;
    std::thread::id mainThread = std::this_thread::get_id();
};

} // namespace

TEST_F(LoopbackHttp, ReplyTable) {
    struct Case {
        const char* what;
        std::string path;
        size_t cap;
        double totalTimeout;
        bool succeeded;
        int status;
        std::string body;
    };
    // The two /big rows pin the cap as inclusive: 2000 bytes pass a cap of 2000 and fail one of
    // 1999. In the time-out row, 0.3 seconds runs out long before the handler's five-second wait.
    // Failures carry status 0 and an empty body, even for /cut, where 100 bytes were sent.
    const std::vector<Case> cases = {
        {"a real GET", "/n", 1024, 5.0, true, 200, "12\n"},
        {"a 404 is a reply", "/missing", 1024, 5.0, true, 404, "3"},
        {"exactly the cap", "/big", 2000, 5.0, true, 200, std::string(2000, 'b')},
        {"over the cap with a length", "/big", 1999, 5.0, false, 0, ""},
        {"over the cap without a length", "/big-unsized", 1000, 5.0, false, 0, ""},
        {"connection cut mid-body", "/cut", 4096, 5.0, false, 0, ""},
        {"total time-out", "/slow", 4096, 0.3, false, 0, ""},
        {"nothing listening", "http://127.0.0.1:" + std::to_string(unusedLoopbackPort()) + "/n", 1024, 5.0,
         false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpResponse response = fetch(c.path, c.cap, c.totalTimeout);
        EXPECT_EQ(response.succeeded, c.succeeded) << response.errorText;
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.bodyText(), c.body) << "a failure must not carry a truncated body";
        // The error text must be empty exactly when the request succeeded, so a 404 carries none.
        EXPECT_EQ(response.errorText.empty(), c.succeeded) << response.errorText;
    }
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(LoopbackHttp, OverTheCapSaysSo) {
    for (const char* path : {"/big", "/big-unsized"}) {
        HttpResponse response = fetch(path, 100);
        EXPECT_NE(response.errorText.find("larger than 100"), std::string::npos)
            << path << ": " << response.errorText;
    }
}

TEST_F(LoopbackHttp, CancelInFlightGivesNoCallback) {
    HttpRequestHandle handle = get("/slow");
    // Without this wait the cancel might hit a request that had not reached the server yet, and
    // the test would not cover a running transfer.
    ASSERT_TRUE(waitFor([this] { return slowEntered.load() >= 1; }, 3.0));
    handle.cancel();
    EXPECT_FALSE(handle.isPending());
    // The handle stops being pending at once, but the transport may drop the transfer a little
    // later, so this is polled.
    EXPECT_TRUE(waitFor([this] { return transport->activeCount() == 0; }, 2.0))
        << "the transfer was not dropped";
    releaseSlow = true;
    pumpUntil([] { return false; }, 0.3);
    EXPECT_TRUE(received.empty());

    // The worker is still good for the next request.
    EXPECT_EQ(fetch("/n").bodyText(), "12\n");
}

TEST_F(LoopbackHttp, ShutdownWithTwentyInFlightGivesNoCallbacks) {
    std::vector<HttpRequestHandle> handles;
    for (int i = 0; i < 20; ++i) {
        handles.push_back(get("/slow"));
    }
    // Twenty requests are sent but the transport runs fewer at a time, so shutdown here meets both
    // running transfers and ones still waiting for a slot.
    ASSERT_TRUE(
        waitFor([this] { return slowEntered.load() >= CurlHttpTransport::kMaxConcurrentTransfers; }, 3.0));
    client->shutdown();
    // Unlike after a cancel, nothing is polled: the count must already be zero when shutdown()
    // returns.
    EXPECT_EQ(transport->activeCount(), 0u);
    for (const HttpRequestHandle& h : handles) {
        EXPECT_FALSE(h.isPending());
    }
    releaseSlow = true;
    pumpUntil([] { return false; }, 0.3);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(get("/n").isPending()) << "a send after shutdown must be dropped";
}

TEST_F(LoopbackHttp, AtMostEightTransfersAtOnce) {
    constexpr int kRequests = 12;
    for (int i = 0; i < kRequests; ++i) {
        get("/gate");
    }
    ASSERT_TRUE(waitFor([this] { return inGate.load() == CurlHttpTransport::kMaxConcurrentTransfers; }, 3.0))
        << "only " << inGate.load() << " reached the server";
    // Give a ninth transfer every chance to start before looking again.
    waitFor([this] { return inGate.load() > CurlHttpTransport::kMaxConcurrentTransfers; }, 0.3);
    EXPECT_EQ(maxInGate.load(), CurlHttpTransport::kMaxConcurrentTransfers);
    // activeCount() includes requests waiting for a slot, so it is 12 here and not the number
    // inside the gate.
    EXPECT_EQ(transport->activeCount(), static_cast<size_t>(kRequests));
    gateOpen = true;
    EXPECT_TRUE(pumpUntil([&] { return received.size() == kRequests; }, 5.0))
        << received.size() << " replies";
    for (const Received& r : received) {
        EXPECT_TRUE(r.response.succeeded) << r.response.errorText;
        EXPECT_EQ(r.response.bodyText(), "through");
    }
    // The maximum is checked again because the remaining requests started while earlier ones were
    // finishing, which is another chance to exceed the limit.
    EXPECT_EQ(maxInGate.load(), CurlHttpTransport::kMaxConcurrentTransfers);
    EXPECT_TRUE(waitFor([this] { return transport->activeCount() == 0; }, 1.0));
}

// The transport's contract, below the client: once cancel(id) returned, that id's completion is
// neither running nor about to run. A completion already under way when cancel() is called is
// waited for, so its side effects are all visible when cancel() returns.
TEST_F(LoopbackHttp, CancelReturnsOnlyAfterACompletionInProgressEnded) {
    CurlHttpTransport direct;
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    HttpRequest request;
    request.url = url("/n");
    direct.start(7, request, [&](HttpResponse) {
        entered = true;
        // The sleep keeps the completion running while the test thread notices entered and calls
        // cancel(). A cancel that didn't wait would return with finished still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        finished = true;
    });
    ASSERT_TRUE(waitFor([&] { return entered.load(); }, 3.0));
    direct.cancel(7);
    EXPECT_TRUE(finished.load()) << "cancel() returned while the completion was still running";
}

TEST_F(LoopbackHttp, ACompletionMayCallBackIntoTheTransport) {
    // The completion lock must not deadlock against start, cancel or activeCount from inside.
    CurlHttpTransport direct;
    HttpRequest request;
    request.url = url("/n");
    std::atomic<bool> secondDone{false};
    direct.start(1, request, [&](HttpResponse first) {
        EXPECT_TRUE(first.succeeded) << first.errorText;
        direct.cancel(99); // unknown id
        // Cancelling waits for a running completion, so from inside that same completion it must
        // not wait, or it would be waiting for itself.
        direct.cancel(1);  // its own, already delivered
        (void)direct.activeCount();
        direct.start(2, request, [&](HttpResponse second) {
            EXPECT_EQ(second.bodyText(), "12\n");
            secondDone = true;
        });
    });
    EXPECT_TRUE(waitFor([&] { return secondDone.load(); }, 3.0)) << "the nested request never completed";
    // The completions refer to secondDone, which is destroyed before direct, so the transport is
    // stopped while that local still exists.
    direct.shutdown();
}

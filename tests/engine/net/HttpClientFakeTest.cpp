// The HTTP client over the scripted transport: one callback per request, always on the main loop
// in a later pass, never after cancel, shutdown or the owner's death.
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TaskQueue.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

const std::string kUrl = "https://h.example.invalid/page";

// Besides the reply, this keeps the number of the main-loop pass in which the callback ran, so
// tests can check when it arrived.
struct Received {
    HttpResponse response;
    int pass = 0;
    bool onMainThread = false;
};

/// A client on a fake transport whose main loop is a TaskQueue driven by pass().
class FakeHttp : public ::testing::Test {
protected:
    // The wiring matches real use except for the transport, which answers from scripts. The client
    // owns the transport, and fake is a borrowed pointer for scripting it that is valid as long as
    // that client lives.
    FakeHttp() {
        auto owned = std::make_unique<FakeHttpTransport>();
        fake = owned.get();
        client = std::make_unique<HttpClient>(
            std::move(owned), [this](std::function<void()> task) { queue.post(std::move(task)); });
    }

    /// One main-loop pass: the transport's frame, then the queued tasks.
    void pass() {
        ++passes;
        // Stepping comes before draining, so a reply that falls due in this frame reaches its
        // callback in the same pass. In the other order each delayed reply would arrive one pass
        // later.
        fake->step();
        queue.drain();
    }

    HttpClient::Callback record() {
        return [this](const HttpResponse& response) {
            // The pass number is read when the callback runs, not when record() is called.
            received.push_back({response, passes, std::this_thread::get_id() == mainThread});
        };
    }

    HttpRequest request(const std::string& url, size_t cap = HttpRequest::kDefaultMaxBodyBytes) {
        HttpRequest r;
        r.url = url;
        r.maxBodyBytes = cap;
        return r;
    }

    TaskQueue queue;
    FakeHttpTransport* fake = nullptr;
    std::unique_ptr<HttpClient> client;
    std::vector<Received> received;
    int passes = 0;
    std::thread::id mainThread = std::this_thread::get_id();
};

} // namespace

TEST_F(FakeHttp, ReplyTable) {
    struct Case {
        const char* what;
        std::function<void(FakeHttpTransport&)> script; // null: no script at all
        size_t cap;
        int arrivesAtPass; // counted from the pass after send
        bool succeeded;
        int status;
        std::string body;
        std::string errorContains;
    };
    const std::string cap64(64, 'x');
    // The cap is inclusive: 64 bytes pass a cap of 64 and 65 fail. A reply without a delay arrives
    // in pass 1, and a delay of 3 arrives in pass 3. An address with no script gets a failure
    // instead of leaving the request waiting.
    const std::vector<Case> cases = {
        {"200 with a number", [](FakeHttpTransport& f) { f.respond(kUrl, 200, "12\n"); }, 1024, 1, true, 200,
         "12\n", ""},
        {"404 is a reply, not a failure", [](FakeHttpTransport& f) { f.respond(kUrl, 404, "3"); }, 1024, 1,
         true, 404, "3", ""},
        {"failure", [](FakeHttpTransport& f) { f.fail(kUrl, "no route to host"); }, 1024, 1, false, 0, "",
         "no route to host"},
        {"over the cap", [&](FakeHttpTransport& f) { f.respond(kUrl, 200, cap64 + "y"); }, 64, 1, false, 0,
         "", "larger"},
        {"exactly the cap", [&](FakeHttpTransport& f) { f.respond(kUrl, 200, cap64); }, 64, 1, true, 200,
         cap64, ""},
        {"a delay in frames", [](FakeHttpTransport& f) { f.respond(kUrl, 200, "late", 3); }, 1024, 3, true,
         200, "late", ""},
        {"a delayed failure", [](FakeHttpTransport& f) { f.fail(kUrl, "timed out", 2); }, 1024, 2, false, 0,
         "", "timed out"},
        {"no script", nullptr, 1024, 1, false, 0, "", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own transport and client, so scripts don't carry over and the request
        // count at the end belongs to this row alone.
        auto owned = std::make_unique<FakeHttpTransport>();
        fake = owned.get();
        client = std::make_unique<HttpClient>(
            std::move(owned), [this](std::function<void()> task) { queue.post(std::move(task)); });
        received.clear();
        if (c.script) {
            c.script(*fake);
        }
        // The pass counter runs on across rows, so arrival is measured from here. The second row
        // starts at 6, and a reply in pass 7 counts as 1.
        int sentAt = passes;
        HttpRequestHandle handle = client->send(request(kUrl, c.cap), record());
        EXPECT_TRUE(received.empty()) << "the callback ran inside send";
        EXPECT_TRUE(handle.isPending());
        // Six passes go well beyond the longest delay of 3, so a repeated callback would be caught
        // by the size check.
        for (int i = 0; i < 6; ++i) {
            pass();
        }
        ASSERT_EQ(received.size(), 1u);
        const Received& got = received[0];
        EXPECT_EQ(got.pass - sentAt, c.arrivesAtPass);
        EXPECT_TRUE(got.onMainThread);
        EXPECT_EQ(got.response.succeeded, c.succeeded);
        EXPECT_EQ(got.response.statusCode, c.status);
        EXPECT_EQ(got.response.bodyText(), c.body);
        if (c.errorContains.empty()) {
            EXPECT_EQ(got.response.errorText, "");
        } else {
            EXPECT_NE(got.response.errorText.find(c.errorContains), std::string::npos)
                << got.response.errorText;
        }
        EXPECT_FALSE(handle.isPending());
        EXPECT_EQ(client->pendingCount(), 0u);
        ASSERT_EQ(fake->requests().size(), 1u);
        // The cap must reach the transport unchanged with the request.
        EXPECT_EQ(fake->requests()[0].maxBodyBytes, c.cap);
    }
}

TEST_F(FakeHttp, CancelBeforeOrAfterTheReplyWasPostedGivesNoCallback) {
    struct Case {
        const char* what;
        bool held; // held: cancel before the transport answers; else the reply is already queued
    };
    for (const Case& c : {Case{"before the reply", true}, Case{"after the reply was posted", false}}) {
        SCOPED_TRACE(c.what);
        received.clear();
        // A held reply stays in the transport until release(), while respond() without a delay
        // answers during send, so its task is already queued. That is why the queue holds 0 tasks
        // in one case and 1 in the other, and the cancel has to work at both stages.
        if (c.held) {
            fake->hold(kUrl, 200, "12\n");
        } else {
            fake->respond(kUrl, 200, "12\n");
        }
        HttpRequestHandle handle = client->send(request(kUrl), record());
        HttpRequestHandle copy = handle;
        EXPECT_EQ(queue.pending(), c.held ? 0u : 1u);
        copy.cancel(); // copies share the request
        EXPECT_FALSE(handle.isPending());
        // release() returns how many requests it answered, so 0 shows that the transport no longer
        // holds this one.
        EXPECT_EQ(fake->release(kUrl), 0) << "a cancelled request was still waiting in the transport";
        for (int i = 0; i < 3; ++i) {
            pass();
        }
        EXPECT_TRUE(received.empty());
        EXPECT_EQ(client->pendingCount(), 0u);
        handle.cancel(); // harmless a second time
    }
    // A handle that was not obtained from send has no request behind it, and cancelling it must do
    // nothing.
    HttpRequestHandle empty;
    empty.cancel();
    EXPECT_FALSE(empty.isPending());
}

TEST_F(FakeHttp, ShutdownDropsEveryReplyAndLaterSends) {
    fake->respond(kUrl, 200, "posted before shutdown");
    fake->respond(kUrl + "/delayed", 200, "d", 2);
    fake->hold(kUrl + "/held", 200, "h");
    // The four requests are caught by shutdown in different states: reply already queued, delay
    // still running, held in the transport, and refused for its address. The refused one also
    // counts as pending until its failure is delivered, hence 4.
    std::vector<HttpRequestHandle> handles = {
        client->send(request(kUrl), record()),
        client->send(request(kUrl + "/delayed"), record()),
        client->send(request(kUrl + "/held"), record()),
        client->send(request("ftp://bad"), record()),
    };
    EXPECT_EQ(client->pendingCount(), 4u);
    client->shutdown();
    EXPECT_EQ(client->pendingCount(), 0u);
    for (const HttpRequestHandle& h : handles) {
        EXPECT_FALSE(h.isPending());
    }
    EXPECT_EQ(fake->waitingCount(), 0u);
    EXPECT_EQ(fake->release(kUrl + "/held"), 0);

    // A send after shutdown yields a handle that is already finished, and its callback is dropped
    // without even a failure reply.
    HttpRequestHandle late = client->send(request(kUrl), record());
    EXPECT_FALSE(late.isPending());
    for (int i = 0; i < 4; ++i) {
        pass();
    }
    EXPECT_TRUE(received.empty());
    client->shutdown(); // twice is harmless
    // Destroying the client after its shutdown must not bring out a late reply either, so the
    // queue is drained once more.
    client.reset();
    queue.drain();
    EXPECT_TRUE(received.empty());
}

TEST_F(FakeHttp, BadAddressesFailInALaterPassWithoutReachingTheTransport) {
    // The list covers an empty address, foreign schemes, a missing scheme, a missing host, a space
    // inside the host and a leading space. The last one shows that addresses are not trimmed
    // before the check.
    const std::vector<std::string> bad = {
        "",         "ftp://h.example/x",   "file:///etc/passwd", "h.example/",
        "https://", "javascript:alert(1)", "http://a b/",        " https://h.example/"};
    for (const std::string& url : bad) {
        // Each bad address is scripted to succeed, so a request that slipped through to the
        // transport would show up as a successful reply.
        fake->respond(url, 200, "must not be read");
        HttpRequestHandle handle = client->send(request(url), record());
        EXPECT_TRUE(received.empty()) << "failed inside send for \"" << url << "\"";
        EXPECT_TRUE(handle.isPending());
    }
    // One pass is enough for all eight, since these failures have no transport delay.
    pass();
    ASSERT_EQ(received.size(), bad.size());
    for (const Received& r : received) {
        EXPECT_FALSE(r.response.succeeded);
        EXPECT_FALSE(r.response.errorText.empty());
        EXPECT_TRUE(r.onMainThread);
    }
    EXPECT_TRUE(fake->requests().empty());
    // A further pass checks that no failure is reported twice.
    pass();
    EXPECT_EQ(received.size(), bad.size());
}

TEST_F(FakeHttp, AThrowingHandlerIsCaughtAndLaterRepliesStillArrive) {
    fake->respond(kUrl, 200, "12\n");
    long problems = Log::problemCount();
    // One handler throws a standard exception and the next a plain int, so catching std::exception
    // alone would not be enough. The recorded request sits behind both in the same queue and
    // arrives only if the drain survives them. The single script answers all three sends.
    client->send(request(kUrl), [](const HttpResponse&) { throw std::runtime_error("handler bug"); });
    client->send(request(kUrl), [](const HttpResponse&) { throw 42; });
    client->send(request(kUrl), record());
    pass();
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(Log::problemCount() - problems, 2);
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(FakeHttp, AReplyReleasedFromAnotherThreadRunsOnTheMainLoop) {
    fake->hold(kUrl, 200, "from afar");
    client->send(request(kUrl), record());
    // A pass while the reply is held shows that time alone doesn't release it.
    pass();
    EXPECT_TRUE(received.empty());
    int released = 0;
    // The join orders the write to released before the read below, so a plain int will do.
    std::thread([&] { released = fake->release(kUrl); }).join();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(received.empty()) << "the reply ran on the releasing thread";
    pass();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].onMainThread);
    EXPECT_EQ(received[0].response.bodyText(), "from afar");
}

TEST_F(FakeHttp, OwnerBoundRepliesAreDroppedWhenTheOwnerDied) {
    struct Case {
        const char* what;
        bool ownerDiesBeforeReply;
        bool ownerDiesAfterPostBeforePass;
        bool expectCallback;
    };
    const std::vector<Case> cases = {
        {"owner alive", false, false, true},
        {"owner died while the request waited", true, false, false},
        {"owner died with the reply already queued", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        RefPtr<Node> owner(Node::create());
        AutoreleasePool::instance().drain(); // only `owner` keeps it now
        fake->hold(kUrl, 200, "12\n");
        // The weak pointer lets the client notice the owner's death without keeping it alive. The
        // recording callback doesn't touch the owner, so it is the client that has to drop the
        // reply.
        HttpRequestHandle handle = client->send(request(kUrl), record(), WeakPtr<Ref>(owner.get()));
        if (c.ownerDiesBeforeReply) {
            owner.reset();
        }
        // Releasing moves the reply from the transport into the queue, which separates the two
        // moments of death: before this line the request is still waiting, after it the delivery
        // task is already queued.
        fake->release(kUrl);
        if (c.ownerDiesAfterPostBeforePass) {
            owner.reset();
        }
        pass();
        pass();
        EXPECT_EQ(received.size(), c.expectCallback ? 1u : 0u);
        EXPECT_FALSE(handle.isPending());
        EXPECT_EQ(client->pendingCount(), 0u);
    }
}

TEST_F(FakeHttp, TheProcessClientIsShutDownWhenReplacedOrDestroyed) {
    fake->hold(kUrl, 200, "x");
    HttpRequestHandle handle = client->send(request(kUrl), record());
    // Ownership moves to the process-wide slot, leaving the fixture's client null.
    HttpClient::setInstance(std::move(client));
    EXPECT_NE(HttpClient::getInstance(), nullptr);
    HttpClient::destroyInstance();
    EXPECT_EQ(HttpClient::getInstance(), nullptr);
    EXPECT_FALSE(handle.isPending());
    // The queue is drained directly instead of through pass(), because the fake transport was
    // destroyed together with the client that owned it.
    queue.drain();
    EXPECT_TRUE(received.empty());
}

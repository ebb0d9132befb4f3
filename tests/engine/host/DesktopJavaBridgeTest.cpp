// The desktop bridge: missing methods answer like a Java side without them, handlers are reached
// only by their exact key, every call is journaled, and natives run on the main loop.
#include "engine/host/DesktopJavaBridge.h"

#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/host/HostJournal.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

const std::string kClass = "example/fennaru/HostActivity";

// Tests drive the bridge through two collaborators they can inspect: the journal records calls,
// and the queue holds fired natives until a test drains it. Both are declared before the bridge,
// so they are constructed first and destroyed last, while the bridge may still refer to them.
class Bridge : public ::testing::Test {
protected:
    // The poster just appends to the queue, so nothing the bridge posts can run before the test
    // calls drain().
    Bridge() : bridge(journal, [this](std::function<void()> task) { queue.post(std::move(task)); }) {}

    HostJournal journal;
    TaskQueue queue;
    DesktopJavaBridge bridge;
};

} // namespace

TEST_F(Bridge, AnUnregisteredMethodIsMissing) {
    EXPECT_FALSE(bridge.hasStaticMethod(kClass, "isSignIn", "()Z"));
    bridge.callStaticVoid(kClass, "login", "()V");
    EXPECT_FALSE(bridge.callStaticBool(kClass, "isSignIn", "()Z"));
    EXPECT_EQ(bridge.callStaticString(kClass, "getAppVersion", "()Ljava/lang/String;"), "");
    std::vector<HostCall> calls = journal.calls();
    // Four questions were put to the bridge, but hasStaticMethod is a lookup and leaves no entry,
    // so three are expected. Asserting here also guards the calls[1] access below.
    ASSERT_EQ(calls.size(), 3u);
    for (const HostCall& call : calls) {
        EXPECT_FALSE(call.found) << call.method;
        EXPECT_EQ(call.target, kClass);
    }
    // Entries keep call order, so index 1 is the isSignIn call. Its empty argument list still
    // prints as [].
    EXPECT_EQ(HostJournal::describe(calls[1]), kClass + ".isSignIn()Z [] (not found)");
}

TEST_F(Bridge, AHandlerIsReachedOnlyWithTheExactKey) {
    int reached = 0;
    // The answer carries both a true flag and a text, so a wrongly matched key would show up in
    // the bool call as well as in the string call, besides raising the counter.
    bridge.setHandler(kClass, "showScores", "()Z", [&](const std::vector<JavaArg>&) {
        ++reached;
        return DesktopJavaBridge::Answer{true, "text"};
    });
    struct Case {
        std::string classPath, name, signature;
    };
    // The rows vary the key by letter case, dots for slashes, a trailing space, another return
    // type or empty parts. A lookup that trimmed or normalised any of these, or ignored the
    // signature, would fail a row.
    const std::vector<Case> nearMisses = {
        {"example/fennaru/hostactivity", "showScores", "()Z"},
        {"example.fennaru.HostActivity", "showScores", "()Z"},
        {kClass + " ", "showScores", "()Z"},
        {kClass, "showscores", "()Z"},
        {kClass, "showScores ", "()Z"},
        {kClass, "showScores", "()V"},
        {kClass, "showScores", "()Ljava/lang/String;"},
        {kClass, "showScores", ""},
        {"", "", ""},
    };
    for (const Case& c : nearMisses) {
        SCOPED_TRACE(c.classPath + "|" + c.name + "|" + c.signature);
        EXPECT_FALSE(bridge.hasStaticMethod(c.classPath, c.name, c.signature));
        EXPECT_FALSE(bridge.callStaticBool(c.classPath, c.name, c.signature));
        EXPECT_EQ(bridge.callStaticString(c.classPath, c.name, c.signature), "");
    }
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(bridge.hasStaticMethod(kClass, "showScores", "()Z"));
    EXPECT_TRUE(bridge.callStaticBool(kClass, "showScores", "()Z"));
    EXPECT_EQ(reached, 1);

    // Removal has to put the key back to the unregistered state: the call answers false again and
    // the counter stays at 1.
    bridge.removeHandler(kClass, "showScores", "()Z");
    EXPECT_FALSE(bridge.callStaticBool(kClass, "showScores", "()Z"));
    EXPECT_EQ(reached, 1);
}

TEST_F(Bridge, EveryCallIsOneJournalEntryWithItsArguments) {
    std::vector<JavaArg> seen;
    // The signature declares two strings and four floats, in the same order as the argument list
    // passed below.
    bridge.setHandler(kClass, "postWithImageSize", "(Ljava/lang/String;Ljava/lang/String;FFFF)V",
                      [&](const std::vector<JavaArg>& args) {
                          seen = args;
                          return DesktopJavaBridge::Answer{};
                      });
    bridge.setHandler(kClass, "getAppVersion", "()Ljava/lang/String;", [](const auto&) {
        return DesktopJavaBridge::Answer{true, "1.2.3"};
    });

    // The comma inside the first text shows that arguments are journaled as separate strings and
    // not split from a joined line. The floats are exactly representable in binary, so their texts
    // can be compared exactly: 320.0f becomes "320" and -2.25f becomes "-2.25".
    const std::vector<JavaArg> args = {
        std::string("msg, with comma"), std::string("/tmp/shot.png"), 1.5f, 0.0f, 320.0f, -2.25f};
    bridge.callStaticVoid(kClass, "postWithImageSize", "(Ljava/lang/String;Ljava/lang/String;FFFF)V", args);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(seen, args) << "the handler gets the arguments as passed";
    EXPECT_EQ(bridge.callStaticString(kClass, "getAppVersion", "()Ljava/lang/String;"), "1.2.3");
    EXPECT_EQ(journal.size(), 2u);
    // No handler exists for this key, yet the call must still be recorded with its arguments,
    // marked as not found.
    bridge.callStaticVoid(kClass, "postScore", "(Ljava/lang/String;I)V", {std::string("board"), 4200});
    EXPECT_EQ(journal.size(), 3u);

    std::vector<HostCall> calls = journal.calls();
    EXPECT_EQ(calls[0].args,
              (std::vector<std::string>{"msg, with comma", "/tmp/shot.png", "1.5", "0", "320", "-2.25"}));
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"board", "4200"}));
    EXPECT_FALSE(calls[2].found);
    EXPECT_EQ(journal.callsTo("getAppVersion").size(), 1u);
}

TEST_F(Bridge, NullTextBecomesEmpty) {
    const char* missing = nullptr;
    EXPECT_EQ(JavaBridge::text(missing), "");
    EXPECT_EQ(JavaBridge::text("abc"), "abc");
    // A null text still counts as an argument: the journal must show a list holding one empty
    // string, not an empty list.
    bridge.callStaticVoid(kClass, "sendScreen", "(Ljava/lang/String;)V", {JavaBridge::text(missing)});
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal.calls()[0].args, std::vector<std::string>{""});
}

TEST_F(Bridge, ANativeRunsOnTheMainLoopOnlyOnceRegistered) {
    const std::string movie = "example/ads/RewardedVideo";
    // The problem count belongs to the whole process, so the test compares the difference and not
    // the absolute value.
    long problems = Log::problemCount();
    // Joining at once means the firing has finished before the queue and the log are read, so the
    // checks don't race.
    std::thread([&] { bridge.invokeNative(movie, "videoCompletedCallback", "()V"); }).join();
    EXPECT_EQ(queue.pending(), 0u) << "a native fired before registration was queued";
    EXPECT_EQ(Log::problemCount() - problems, 1);

    int runs = 0;
    // A plain bool and int are enough here because the native writes them during drain(), on the
    // thread that reads them.
    bool onMainThread = false;
    std::thread::id mainThread = std::this_thread::get_id();
    bridge.registerNative(movie, "videoCompletedCallback", "()V", [&] {
        ++runs;
        onMainThread = std::this_thread::get_id() == mainThread;
    });
    EXPECT_TRUE(bridge.hasNative(movie, "videoCompletedCallback", "()V"));
    EXPECT_FALSE(bridge.hasNative(movie, "videoCompletedCallback", "(I)V"));

    std::thread([&] {
        bridge.invokeNative(movie, "videoCompletedCallback", "()V");
        bridge.invokeNative(movie, "videoCompletedCallback", "(I)V"); // another key: ignored
    }).join();
    EXPECT_EQ(runs, 0) << "the native ran on the firing thread";
    queue.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onMainThread);
    // A second drain shows that the task ran once and was not left in the queue, and that the call
    // with the other signature queued nothing.
    queue.drain();
    EXPECT_EQ(runs, 1);

    // Registering the key again replaces the function.
    int replaced = 0;
    bridge.registerNative(movie, "videoCompletedCallback", "()V", [&] { ++replaced; });
    bridge.invokeNative(movie, "videoCompletedCallback", "()V");
    queue.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(replaced, 1);
}

TEST(BridgeWithoutMainLoop, ANativeWithNoLoopIsIgnored) {
    HostJournal journal;
    // With a null poster there is nowhere to queue a native. Even a registered one must then be
    // skipped with one logged problem, not run directly on the calling thread.
    DesktopJavaBridge bridge(journal, nullptr);
    int runs = 0;
    bridge.registerNative("c", "n", "()V", [&] { ++runs; });
    long problems = Log::problemCount();
    bridge.invokeNative("c", "n", "()V");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Log::problemCount() - problems, 1);
}

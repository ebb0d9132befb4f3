// The id-based audio engine's recording implementation: ids, per-id control, the clock of update(),
// the engine's own loop, finish callbacks posted to the main loop, and the calls after end().
#include "engine/audio/IdAudioEngine.h"

#include "engine/audio/RecordingIdAudioEngine.h"
#include "engine/core/TaskQueue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::IdAudioEngine;
using engine::RecordingIdAudioEngine;
using State = IdAudioEngine::State;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class IdAudioEngineTest : public ::testing::Test {
protected:
    engine::TaskQueue queue;
    // Declared after queue on purpose: members are destroyed in reverse order, so the queue that
    // the posting lambda uses outlives the engine.
    RecordingIdAudioEngine audio{[this](std::function<void()> task) { queue.post(std::move(task)); }};

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            audio.update(kFrame);
        }
    }
};

} // namespace

TEST_F(IdAudioEngineTest, EachPlayHasItsOwnIdAndUnknownIdsAreIgnored) {
    const int a = audio.play2d("a.ogg", false, 0.5f);
    const int b = audio.play2d("b.ogg", true, 2.0f);
    ASSERT_NE(a, IdAudioEngine::kInvalidAudioId);
    ASSERT_NE(b, a);
    // An empty file name is refused and takes no id that could show up among the live ones below.
    EXPECT_EQ(audio.play2d("", false, 1.0f), IdAudioEngine::kInvalidAudioId);
    EXPECT_FLOAT_EQ(audio.getVolume(b), 1.0f) << "volumes are clamped";
    EXPECT_EQ(audio.fileOf(a), "a.ogg");
    EXPECT_TRUE(audio.isLooping(b));

    audio.pause(a);
    EXPECT_EQ(audio.getState(a), State::Paused);
    EXPECT_EQ(audio.getState(b), State::Playing);
    audio.resume(a);
    EXPECT_EQ(audio.getState(a), State::Playing);

    // Calls on ids nobody holds change nothing.
    for (int unknown : {IdAudioEngine::kInvalidAudioId, 99}) {
        audio.setVolume(unknown, 0.1f);
        audio.pause(unknown);
        audio.stop(unknown);
        EXPECT_EQ(audio.getState(unknown), State::Error);
        EXPECT_FALSE(audio.setCurrentTime(unknown, 1.0f));
    }
    // Both plays survived the calls on unknown ids, including the stops.
    EXPECT_EQ(audio.liveIds(), (std::vector<int>{a, b}));
    // A stopped id is forgotten and answers exactly like one that never existed.
    audio.stop(a);
    EXPECT_EQ(audio.getState(a), State::Error);
    EXPECT_EQ(audio.liveIds(), (std::vector<int>{b}));
    EXPECT_NE(audio.play2d("a.ogg", false, 1.0f), a) << "ids are not reused";
}

TEST_F(IdAudioEngineTest, TimeFollowsTheFramesAndALoopStartsOverByItself) {
    audio.setTrackLength("loop.ogg", 1.0f);
    const int id = audio.play2d("loop.ogg", true, 1.0f);
    EXPECT_FLOAT_EQ(audio.getDuration(id), 1.0f);
    frames(30);
    EXPECT_NEAR(audio.getCurrentTime(id), 0.5f, 1e-4);
    audio.pause(id);
    frames(30);
    EXPECT_NEAR(audio.getCurrentTime(id), 0.5f, 1e-4) << "paused time does not count";
    audio.resume(id);
    // 42 frames are 0.7 s; added to the 0.5 s from before the pause that makes 1.2 s, and the
    // overshoot past the one-second length is kept as 0.2 s instead of being dropped at the wrap.
    frames(42);
    EXPECT_NEAR(audio.getCurrentTime(id), 0.2f, 1e-4) << "past the end a loop goes on from the start";
    EXPECT_EQ(audio.getState(id), State::Playing);
    EXPECT_TRUE(audio.setCurrentTime(id, 0.75f));
    // A refused seek leaves the position alone, which the next check confirms with the 0.75 s of
    // the seek before it.
    EXPECT_FALSE(audio.setCurrentTime(id, 1.5f)) << "outside the track";
    EXPECT_NEAR(audio.getCurrentTime(id), 0.75f, 1e-6);

    const int unknownLength = audio.play2d("free.ogg", false, 1.0f);
    EXPECT_FLOAT_EQ(audio.getDuration(unknownLength), IdAudioEngine::kTimeUnknown);
    // Ten seconds of frames. Without a length there is no end to reach, so only a stop would
    // finish this play.
    frames(600);
    EXPECT_EQ(audio.getState(unknownLength), State::Playing) << "a track without a length plays on";
}

// Finishing has two steps: update() retires the id and posts a task, and the callback runs later
// when the queue is drained. Game code in the callback therefore never runs in the middle of an
// update.
TEST_F(IdAudioEngineTest, AFinishedPlayCallsBackOnTheMainLoopOnlyOnce) {
    audio.setTrackLength("jingle.ogg", 0.5f);
    std::vector<std::string> finished;
    const int id = audio.play2d("jingle.ogg", false, 1.0f);
    audio.setFinishCallback(id, [&](int doneId, const std::string& file) {
        EXPECT_EQ(doneId, id);
        finished.push_back(file);
    });
    // 29 frames are about 0.483 s, just short of the half second; the thirtieth reaches it.
    frames(29);
    EXPECT_EQ(audio.getState(id), State::Playing);
    frames(1);
    EXPECT_EQ(audio.getState(id), State::Error) << "the id is finished at its length";
    EXPECT_TRUE(finished.empty()) << "never inside the engine's own call";
    queue.drain();
    // The second drain would show a task that was posted twice or posted itself again.
    queue.drain();
    EXPECT_EQ(finished, (std::vector<std::string>{"jingle.ogg"}));
}

// Covers the gap between posting and draining, when the play is over but its callback has not run
// yet. Stopping the id, clearing its callback or ending the engine in that gap must each still
// cancel it.
TEST_F(IdAudioEngineTest, StoppingOrEndingDropsACallbackAlreadyPosted) {
    audio.setTrackLength("a.ogg", 0.1f);
    int calls = 0;
    auto count = [&](int, const std::string&) { ++calls; };

    const int stopped = audio.play2d("a.ogg", false, 1.0f);
    audio.setFinishCallback(stopped, count);
    const int cleared = audio.play2d("a.ogg", false, 1.0f);
    audio.setFinishCallback(cleared, count);
    // Six frames are 0.1 s, the whole track, so both plays have finished before the stop and the
    // clearing below.
    frames(6);
    audio.stop(stopped);
    audio.setFinishCallback(cleared, nullptr);
    queue.drain();
    EXPECT_EQ(calls, 0);

    const int ended = audio.play2d("a.ogg", false, 1.0f);
    audio.setFinishCallback(ended, count);
    frames(6);
    audio.end();
    queue.drain();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(audio.play2d("a.ogg", false, 1.0f), IdAudioEngine::kInvalidAudioId)
        << "after end nothing plays";
}

// The queue lives outside the inner block and the engine inside it, so the posted task is drained
// after its engine has been destroyed and must notice that instead of reaching into it.
TEST_F(IdAudioEngineTest, ACallbackPostedByAnEngineThatIsGoneDoesNothing) {
    engine::TaskQueue orphanQueue;
    int calls = 0;
    {
        RecordingIdAudioEngine gone([&](std::function<void()> task) { orphanQueue.post(std::move(task)); });
        gone.setTrackLength("a.ogg", 0.1f);
        const int id = gone.play2d("a.ogg", false, 1.0f);
        gone.setFinishCallback(id, [&](int, const std::string&) { ++calls; });
        for (int i = 0; i < 6; ++i) {
            gone.update(kFrame);
        }
        // Proves that a task really is waiting; without it the test would also pass if nothing had
        // been posted.
        EXPECT_EQ(orphanQueue.pending(), 1u);
    }
    orphanQueue.drain();
    EXPECT_EQ(calls, 0);
}

// Uncaching takes the sound data away, so plays of that file have to end with it, while plays of
// other files go on. uncacheAll() ends b as well, although that file was never preloaded by hand.
TEST_F(IdAudioEngineTest, UncachingStopsThePlaysOfThatFile) {
    audio.preload("a.ogg");
    const int a = audio.play2d("a.ogg", false, 1.0f);
    const int b = audio.play2d("b.ogg", false, 1.0f);
    EXPECT_EQ(audio.cachedFiles().count("a.ogg"), 1u);
    audio.uncache("a.ogg");
    EXPECT_EQ(audio.getState(a), State::Error);
    EXPECT_EQ(audio.getState(b), State::Playing);
    EXPECT_EQ(audio.cachedFiles().count("a.ogg"), 0u);
    audio.uncacheAll();
    EXPECT_EQ(audio.getState(b), State::Error);
    EXPECT_TRUE(audio.cachedFiles().empty());
}

TEST(IdAudioEngineInstance, IsMadeOnFirstUseAndGoneAfterDestroy) {
    IdAudioEngine::destroyInstance();
    // This getter only looks and does not create, so it can tell an absent engine from a fresh
    // one; getInstance() would make one just by being asked.
    EXPECT_EQ(IdAudioEngine::getInstanceIfExists(), nullptr);
    IdAudioEngine* made = IdAudioEngine::getInstance();
    // Only holds where the recording engine is the default that getInstance() makes.
    ASSERT_NE(dynamic_cast<RecordingIdAudioEngine*>(made), nullptr);
    EXPECT_EQ(IdAudioEngine::getInstanceIfExists(), made);
    IdAudioEngine::destroyInstance();
    EXPECT_EQ(IdAudioEngine::getInstanceIfExists(), nullptr);
}

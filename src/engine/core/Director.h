#pragma once

#include "engine/core/Event.h"
#include "engine/core/Geometry.h"
#include "engine/core/Platform.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class NullPlatform;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TaskQueue;
class Touch;

/// The engine instance: runs one scene, owns the scheduler, action manager, event dispatcher and
/// task queue, and is the InputSink every platform feeds.
///
/// Creation: `createInstance(platform)` for a platform the caller owns and keeps alive until
/// `destroyInstance()`; `getInstance()` makes one on its own null platform (the AppIdentity's frame
/// size) when none exists. `destroyInstance()` exits and cleans up the running scene, drains the pool and
/// frees everything, so nothing survives into the next instance.
///
/// One pass, `mainLoopPass(dt)`, runs in this order:
///   1. input: the touches, keys, text and scrolls received since the last pass, in arrival order;
///   2. posted tasks queued before the pass began (tasks they post wait one pass);
///   3. internal ticks, then per-pass updates by priority;  \  skipped while globally paused,
///   4. timers;                                            |  except internal ticks
///   5. actions;                                           /
///   6. scene switch: a pending replacement cancels claimed touches, exits and cleans up the old
///      scene and enters the new one;
///   7. draw (when drawing each pass is on and there is a renderer);
///   8. autorelease pool drain: objects released this pass (removed nodes, old scene) die here;
///   9. pass ticks: the services' ticks the loop owner added (addPassTick: the runner's clock, then
///      the simple and the id-based audio engines), in the order they were added.
/// A stopped loop (stopAnimation) runs none of phases 1-8 and ignores input until startAnimation;
/// its pass ticks still run, so the clock keeps time while the app is in the background. The first
/// pass after a start uses dt = 1/60 s whatever it is given.
///
/// Main thread only, except postTask(std::function) and the task queue handle.
class Director : public InputSink {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    /// Custom events the Director sends from the input phase.
    static constexpr const char* kTextInputEvent = "engine.textInput"; ///< payload: const std::string*
    static constexpr const char* kScrollEvent = "engine.scroll";       ///< payload: const ScrollData*
    /// Sent when the application goes to the background / returns (before the application hooks).
    static constexpr const char* kBackgroundEvent = "engine.background";
    static constexpr const char* kForegroundEvent = "engine.foreground";

    /// Makes the instance for `platform` (not owned). Replaces (destroys) an existing instance.
    static Director* createInstance(Platform& platform);
    /// The current instance; made on a private null platform when there is none.
    static Director* getInstance();
    /// The current instance or null; never makes one (for destructors and shutdown paths).
    static Director* getInstanceIfExists();
    static void destroyInstance();

    ~Director() override;

    // ---- window --------------------------------------------------------------------------
    /// Window size in points (= frame pixels, no design resolution).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {0.0f, 0.0f}; }
    /// Picture pixels per point (the render module applies it to textures).
    float getContentScaleFactor() const { return contentScale_; }
    void setContentScaleFactor(float scale);
    /// Maps a platform position in pixels from the window's top-left to window points, bottom-left.
    Vec2 convertFromTopLeftPixels(Vec2 topLeftPixels) const;
    Platform& getPlatform() const { return *platform_; }

    // ---- scenes --------------------------------------------------------------------------
    /// The first scene: it enters at once. With a scene already running it acts as replaceScene
    /// (logged). Null: ignored, logged.
    void runWithScene(Scene* scene);
    /// Takes effect at the scene-switch phase of the current (or next) pass; a later call in the
    /// same pass wins and the earlier scene is released without entering. Null: ignored, logged.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    /// The scene waiting to replace the running one, or null.
    Scene* getNextScene() const;

    // ---- loop ----------------------------------------------------------------------------
    /// Global pause: updates, timers and actions stop; input, posted tasks, internal ticks and drawing
    /// go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// One pass of the frame loop (see the class comment). dt in seconds.
    void mainLoopPass(float dt);
    /// Adds a tick run at the end of every pass (phase 9), also while the loop is stopped; `dt` is the
    /// pass's, in seconds. For the services the loop owner keeps (the clock, the audio engine).
    void addPassTick(std::function<void(float dt)> tick) { passTicks_.push_back(std::move(tick)); }
    /// Draws the running scene through the renderer (no-op without one): beginFrame, visit, endFrame.
    void drawScene();
    /// Whether mainLoopPass draws (default on). Headless runs switch it off and call drawScene()
    /// only for the frames whose pixels are asked for.
    void setDrawEachPass(bool draw) { drawEachPass_ = draw; }
    bool isDrawEachPass() const { return drawEachPass_; }
    /// Passes run so far.
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// True while mainLoopPass runs (between its input phase and its pool drain).
    bool isInPass() const { return inPass_; }
    /// Clear colour for drawScene (default opaque black).
    void setClearColor(Color4B color) { clearColor_ = color; }

    // ---- subsystems ----------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    /// The renderer frames are drawn through: the one set here, else the platform's (may be null).
    Renderer* getRenderer() const;
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    TaskQueue* getTaskQueue() const { return taskQueue_.get(); }
    /// A handle background threads may keep: posting after shutdown is dropped and logged.
    std::shared_ptr<TaskQueue> getTaskQueueHandle() const { return taskQueue_; }

    /// Thread-safe; runs on the main thread at the posted-task phase of the next pass (also while
    /// globally paused; held while the loop is stopped).
    void postTask(std::function<void()> task);
    /// Main thread only. Dropped if `owner` is cleaned up or dies before the task runs.
    void postTask(Node* owner, std::function<void()> task);

    // ---- input (InputSink) -----------------------------------------------------------------
    // Touches, keys, text and scrolls are queued and dispatched in the input phase of the next
    // pass, in arrival order; ignored while the loop is stopped. A began for an id that is already
    // down (a warning), or a move/end/cancel for an unknown id (an info line: a touch cancelled by
    // a scene switch keeps sending moves), is ignored; each of these kinds logs once per Director.
    void touchesBegan(const std::vector<TouchPoint>& touches) override;
    void touchesMoved(const std::vector<TouchPoint>& touches) override;
    void touchesEnded(const std::vector<TouchPoint>& touches) override;
    void touchesCancelled(const std::vector<TouchPoint>& touches) override;
    void keyPressed(KeyCode key) override;
    void keyReleased(KeyCode key) override;
    void textInput(const std::string& utf8) override;
    void scrolled(Vec2 location, float dy) override;
    /// At once (not queued): cancels claimed touches, sends kBackgroundEvent, then calls the
    /// current Application's enterBackground().
    void enteredBackground() override;
    /// At once: sends kForegroundEvent, then calls the Application's enterForeground().
    void enteredForeground() override;

    /// Touches currently down (began and not yet ended or cancelled).
    size_t activeTouchCount() const { return touches_.size(); }

private:
    struct InputItem;

    explicit Director(Platform& platform);
    void shutdown();
    void dispatchInput();
    void dispatchTouchItem(const InputItem& item);
    void switchSceneIfPending();
    void cancelLiveTouches();
    void logIgnoredTouchOnce(const InputItem& item, int id);
    void runPassTicks(float dt);

    Platform* platform_;
    std::unique_ptr<NullPlatform> ownedPlatform_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::shared_ptr<TaskQueue> taskQueue_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::vector<InputItem> input_;
    std::map<int, RefPtr<Touch>> touches_;
    std::vector<std::function<void(float)>> passTicks_;
    std::set<int> loggedIgnoredTouchKinds_; ///< InputItem kinds whose ignored touch was logged
    float contentScale_ = 1.0f;
    bool paused_ = false;
    bool animating_ = true;
    bool firstPassAfterStart_ = true;
    bool drawEachPass_ = true;
    bool inPass_ = false;
    uint64_t totalFrames_ = 0;
    Color4B clearColor_{0, 0, 0, 255};
};

} // namespace engine

/*
 * Queues platform input and scene replacements as they arrive and works them off at fixed points
 * of mainLoopPass. The input sink methods append to input_, dispatchInput empties it at the start
 * of the next pass, and replaceScene only fills nextScene_ for switchSceneIfPending to act on
 * later. touches_ maps the ids of the touches that are down to their Touch objects and is shared
 * by the touch dispatch and by cancelLiveTouches, which runs on a scene switch and on entering the
 * background. One instance at a time sits in g_instance, and it is torn down by shutdown() first
 * and the destructor second.
 */
#include "engine/core/Director.h"

#include "engine/core/Application.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaskQueue.h"
#include "engine/core/Touch.h"
#include "engine/core/actions/ActionManager.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// A plain pointer that owns the instance: the delete in destroyInstance is what frees it.
Director* g_instance = nullptr;
} // namespace

// One queued input event. The kind decides which fields carry data: touches for the four touch
// kinds, key for the two key kinds, text for Text, location and dy for Scroll. The rest keep their
// defaults.
struct Director::InputItem {
    // The cast is unchecked, so kind must be the integer value of one of the enumerators below.
    static InputItem of(int kind, std::vector<TouchPoint> points = {}) {
        InputItem item;
        item.kind = static_cast<Kind>(kind);
        item.touches = std::move(points);
        return item;
    }
    enum class Kind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyPressed,
        KeyReleased,
        Text,
        Scroll
    };
    Kind kind = Kind::TouchBegan;
    std::vector<TouchPoint> touches;
    KeyCode key = KeyCode::None;
    std::string text;
    Vec2 location;
    float dy = 0.0f;
};

// ---- instance -----------------------------------------------------------------------------

Director* Director::createInstance(Platform& platform) {
    // The old instance goes before the new one is stored, so code run by its shutdown still finds
    // the old Director through g_instance.
    destroyInstance();
    g_instance = new Director(platform);
    return g_instance;
}

Director* Director::getInstance() {
    if (!g_instance) {
        auto owned = std::make_unique<NullPlatform>();
        // The reference is taken before the move. Moving a unique_ptr leaves the object at its
        // address, so platform_ stays valid once ownedPlatform_ holds the platform.
        Platform& platform = *owned;
        g_instance = new Director(platform);
        g_instance->ownedPlatform_ = std::move(owned);
    }
    return g_instance;
}

Director* Director::getInstanceIfExists() {
    return g_instance;
}

void Director::destroyInstance() {
    if (!g_instance) {
        return;
    }
    // Runs while g_instance is still set, so onExit and cleanup code of the scenes can reach the
    // Director and its subsystems.
    g_instance->shutdown();
    Director* dying = g_instance;
    // Objects dying while the subsystems go must not reach back into them.
    g_instance = nullptr;
    delete dying;
    // Second drain after the one in shutdown(): it takes what was autoreleased while the
    // subsystems were being destroyed.
    AutoreleasePool::instance().drain();
}

Director::Director(Platform& platform)
    : platform_(&platform), scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()), taskQueue_(std::make_shared<TaskQueue>()) {
    Ref::setMainThread();
}

Director::~Director() {
    // Order: actions first (they hold targets), then listeners, then timers and updates.
    actionManager_.reset();
    eventDispatcher_.reset();
    scheduler_.reset();
}

// First half of the teardown, with all subsystems still alive. The queue is closed first because
// other holders of its shared handle may outlive this Director and go on posting.
void Director::shutdown() {
    taskQueue_->close();
    touches_.clear();
    input_.clear();
    if (runningScene_) {
        // The local reference keeps the scene alive through onExit and cleanup, since the member
        // is emptied before they run.
        RefPtr<Scene> scene = runningScene_;
        runningScene_.reset();
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
    }
    nextScene_.reset();
    // Objects released by the scene's exit are destroyed here, while the scheduler, action manager
    // and dispatcher still exist.
    AutoreleasePool::instance().drain();
}

// ---- window -------------------------------------------------------------------------------

Size Director::getWinSize() const {
    return platform_->frameSize();
}

void Director::setContentScaleFactor(float scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // scale <= 0 would let NaN through.
    if (!(scale > 0.0f)) {
        ENGINE_LOG_WARN("director", "content scale factor %g refused; keeping %g", static_cast<double>(scale),
                        static_cast<double>(contentScale_));
        return;
    }
    contentScale_ = scale;
}

Vec2 Director::convertFromTopLeftPixels(Vec2 topLeftPixels) const {
    // Only y is flipped. In a window 640 high, a point 100 pixels below the top becomes y = 540.
    return {topLeftPixels.x, getWinSize().height - topLeftPixels.y};
}

Renderer* Director::getRenderer() const {
    return renderer_ ? renderer_ : platform_->renderer();
}

// ---- scenes -------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOG_WARN("director", "runWithScene: null scene ignored");
        return;
    }
    // Only a Director with neither a running nor a waiting scene enters the scene directly;
    // otherwise the change has to wait for the switch phase.
    if (runningScene_ || nextScene_) {
        ENGINE_LOG_WARN("director", "runWithScene with a scene already running acts as replaceScene");
        replaceScene(scene);
        return;
    }
    // Stored before onEnter, so getRunningScene() already returns the new scene while it enters.
    runningScene_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENGINE_LOG_WARN("director", "replaceScene: null scene ignored");
        return;
    }
    // There is nothing to switch away from, so the scene goes through runWithScene and need not
    // wait for a pass.
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // A later call in the same pass wins; the earlier scene is released without entering.
    nextScene_ = scene;
}

Scene* Director::getRunningScene() const {
    return runningScene_.get();
}
Scene* Director::getNextScene() const {
    return nextScene_.get();
}

// Runs once per pass, after input, tasks, timers and actions, so that code of the old scene is not
// on the stack of those phases when it is taken down.
void Director::switchSceneIfPending() {
    if (!nextScene_) {
        return;
    }
    RefPtr<Scene> incoming = std::move(nextScene_);
    // Emptied before any scene code runs. A replaceScene call made in the new scene's onEnter
    // fills it again and is served by the next pass.
    nextScene_.reset();
    // Touches are cancelled while the old scene is still running, so its listeners hear of the
    // cancel before onExit.
    cancelLiveTouches();
    RefPtr<Scene> outgoing = std::move(runningScene_);
    runningScene_.reset();
    if (outgoing) {
        // A scene that is not running has no onExit due, but it still gets its cleanup.
        if (outgoing->isRunning()) {
            outgoing->onExit();
        }
        outgoing->cleanup();
        // Destroyed with the pool at the end of this pass.
        outgoing->retain();
        outgoing->autorelease();
    }
    runningScene_ = incoming;
    incoming->onEnter();
}

// ---- loop ---------------------------------------------------------------------------------

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::stopAnimation() {
    animating_ = false;
    // Input that was queued but not yet dispatched is dropped, so it does not replay after a
    // restart.
    input_.clear();
}

void Director::startAnimation() {
    // Calling this on a loop that already runs changes nothing; in particular it does not force
    // the next dt to 1/60.
    if (!animating_) {
        animating_ = true;
        firstPassAfterStart_ = true;
    }
}

void Director::mainLoopPass(float dt) {
    if (!animating_) {
        // A stopped loop hands dt on as given, without the replacement done below, and does not
        // count the pass in totalFrames_.
        runPassTicks(dt);
        return;
    }
    // The negated test catches NaN as well as negative values. The replaced dt is used for the
    // whole pass, pass ticks included; a dt of 0 is accepted as it is.
    if (firstPassAfterStart_ || !(dt >= 0.0f)) {
        dt = kFrameSeconds;
        firstPassAfterStart_ = false;
    }
    inPass_ = true;
    // 1. input
    dispatchInput();
    // 2. posted tasks
    taskQueue_->drain();
    // 3.-5. updates, timers, actions (internal ticks run through the global pause)
    scheduler_->runUpdates(dt, paused_);
    // paused_ is read again here, so a pause() called from input, a task or an update already
    // stops the timers and actions of this same pass.
    if (!paused_) {
        scheduler_->runTimers(dt);
        actionManager_->update(dt);
    }
    // 6. scene switch
    switchSceneIfPending();
    // 7. draw
    if (drawEachPass_) {
        drawScene();
    }
    inPass_ = false;
    // 8. pool drain: removed nodes and the old scene die here
    AutoreleasePool::instance().drain();
    ++totalFrames_;
    // 9. pass ticks
    runPassTicks(dt);
}

void Director::runPassTicks(float dt) {
    for (const auto& tick : passTicks_) {
        tick(dt);
    }
}

void Director::drawScene() {
    Renderer* renderer = getRenderer();
    if (!renderer) {
        return;
    }
    // The frame is begun and ended even with no running scene, which leaves a frame drawn from the
    // clear colour alone.
    renderer->beginFrame(clearColor_);
    if (runningScene_) {
        runningScene_->visit(*renderer, AffineTransform::identity());
    }
    renderer->endFrame();
}

// ---- tasks --------------------------------------------------------------------------------

void Director::postTask(std::function<void()> task) {
    taskQueue_->post(std::move(task));
}

void Director::postTask(Node* owner, std::function<void()> task) {
    if (!owner) {
        postTask(std::move(task));
        return;
    }
    // The task is tied to the owner's life twice over: the weak pointer covers its death, and the
    // cleanup count covers a cleanup that the node survives. If the count is 2 at posting and 3
    // when the task comes up, the task is skipped.
    WeakPtr<Node> weakOwner(owner);
    unsigned cleanupCount = owner->getCleanupCount();
    taskQueue_->post([weakOwner, cleanupCount, task = std::move(task)] {
        Node* node = weakOwner.get();
        if (node && node->getCleanupCount() == cleanupCount) {
            task();
        }
    });
}

// ---- input --------------------------------------------------------------------------------

void Director::touchesBegan(const std::vector<TouchPoint>& touches) {
    // The loop state is tested on arrival, not at dispatch. This holds for all the queued input
    // methods.
    if (animating_) {
        input_.push_back(InputItem::of(static_cast<int>(InputItem::Kind::TouchBegan), touches));
    }
}

void Director::touchesMoved(const std::vector<TouchPoint>& touches) {
    if (animating_) {
        input_.push_back(InputItem::of(static_cast<int>(InputItem::Kind::TouchMoved), touches));
    }
}

void Director::touchesEnded(const std::vector<TouchPoint>& touches) {
    if (animating_) {
        input_.push_back(InputItem::of(static_cast<int>(InputItem::Kind::TouchEnded), touches));
    }
}

void Director::touchesCancelled(const std::vector<TouchPoint>& touches) {
    if (animating_) {
        input_.push_back(InputItem::of(static_cast<int>(InputItem::Kind::TouchCancelled), touches));
    }
}

void Director::keyPressed(KeyCode key) {
    if (animating_) {
        InputItem item = InputItem::of(static_cast<int>(InputItem::Kind::KeyPressed));
        item.key = key;
        input_.push_back(std::move(item));
    }
}

void Director::keyReleased(KeyCode key) {
    if (animating_) {
        InputItem item = InputItem::of(static_cast<int>(InputItem::Kind::KeyReleased));
        item.key = key;
        input_.push_back(std::move(item));
    }
}

void Director::textInput(const std::string& utf8) {
    if (animating_) {
        InputItem item = InputItem::of(static_cast<int>(InputItem::Kind::Text));
        // The text is copied because dispatch happens in a later phase, after this call has
        // returned.
        item.text = utf8;
        input_.push_back(std::move(item));
    }
}

void Director::scrolled(Vec2 location, float dy) {
    if (animating_) {
        InputItem item = InputItem::of(static_cast<int>(InputItem::Kind::Scroll));
        item.location = location;
        item.dy = dy;
        input_.push_back(std::move(item));
    }
}

void Director::enteredBackground() {
    // Touches go first, so listeners have seen their cancels before the background event and the
    // application hook run.
    cancelLiveTouches();
    eventDispatcher_->dispatchCustomEvent(kBackgroundEvent);
    if (Application* app = Application::getInstance()) {
        // A std::exception from the application is logged here and does not reach the platform
        // code that made the call.
        try {
            app->enterBackground();
        } catch (const std::exception& e) {
            ENGINE_LOG_ERROR("director", "enterBackground threw: %s", e.what());
        }
    }
}

void Director::enteredForeground() {
    eventDispatcher_->dispatchCustomEvent(kForegroundEvent);
    if (Application* app = Application::getInstance()) {
        try {
            app->enterForeground();
        } catch (const std::exception& e) {
            ENGINE_LOG_ERROR("director", "enterForeground threw: %s", e.what());
        }
    }
}

void Director::cancelLiveTouches() {
    input_.erase(std::remove_if(input_.begin(), input_.end(),
                                [](const InputItem& item) {
                                    return item.kind == InputItem::Kind::TouchMoved ||
                                           item.kind == InputItem::Kind::TouchEnded ||
                                           item.kind == InputItem::Kind::TouchCancelled;
                                }),
                 input_.end());
    std::vector<Touch*> live;
    for (auto& [id, touch] : touches_) {
        (void)id;
        live.push_back(touch.get());
    }
    // The references move to a local map, which keeps the Touch objects behind the raw pointers
    // alive for the dispatch. touches_ is already empty when handlers run, so activeTouchCount()
    // is 0 for them and later moves of these ids count as unknown.
    std::map<int, RefPtr<Touch>> keep;
    keep.swap(touches_);
    eventDispatcher_->cancelAllTouches(live);
}

void Director::dispatchInput() {
    std::vector<InputItem> items;
    // Swapping gives the loop a list of its own. Input that a handler queues lands in the emptied
    // input_ and waits for the next pass, and a stopAnimation() in a handler does not cut this
    // batch short.
    items.swap(input_);
    for (const InputItem& item : items) {
        switch (item.kind) {
        case InputItem::Kind::TouchBegan:
        case InputItem::Kind::TouchMoved:
        case InputItem::Kind::TouchEnded:
        case InputItem::Kind::TouchCancelled:
            dispatchTouchItem(item);
            break;
        case InputItem::Kind::KeyPressed:
            eventDispatcher_->dispatchKey(item.key, true);
            break;
        case InputItem::Kind::KeyReleased:
            eventDispatcher_->dispatchKey(item.key, false);
            break;
        case InputItem::Kind::Text: {
            // The payload travels as a non-const void pointer, so listeners get a local copy. It
            // lives only until the dispatch returns.
            std::string text = item.text;
            eventDispatcher_->dispatchCustomEvent(kTextInputEvent, &text);
            break;
        }
        case InputItem::Kind::Scroll: {
            ScrollData data{item.location, item.dy};
            eventDispatcher_->dispatchCustomEvent(kScrollEvent, &data);
            break;
        }
        }
    }
}

// Turns the points of one item into Touch objects and sends those that remain in a single call. A
// move for ids 1 and 2 with only id 1 down goes out with touch 1 alone; if no point remains,
// dispatchTouches returns at once.
void Director::dispatchTouchItem(const InputItem& item) {
    std::vector<RefPtr<Touch>> held; // keeps ended touches alive through their dispatch
    std::vector<Touch*> touches;
    for (const TouchPoint& point : item.touches) {
        auto it = touches_.find(point.id);
        if (item.kind == InputItem::Kind::TouchBegan) {
            if (it != touches_.end()) {
                logIgnoredTouchOnce(item, point.id);
                continue;
            }
            RefPtr<Touch> touch(Touch::create(point.id, point.location));
            touches_.emplace(point.id, touch);
            held.push_back(touch);
            touches.push_back(touch.get());
            continue;
        }
        if (it == touches_.end()) {
            logIgnoredTouchOnce(item, point.id); // cancelled by a scene switch or background, or never began
            continue;
        }
        // This copy holds the touch when the map entry is erased below.
        RefPtr<Touch> touch = it->second;
        touch->moveTo(point.location);
        // Ended and cancelled touches leave the map before their dispatch, so handlers no longer
        // see them in activeTouchCount(). Their position has been updated by then.
        if (item.kind != InputItem::Kind::TouchMoved) {
            touches_.erase(it);
        }
        held.push_back(touch);
        touches.push_back(touch.get());
    }
    EventTouch::EventCode code = EventTouch::EventCode::Began;
    switch (item.kind) {
    case InputItem::Kind::TouchMoved:
        code = EventTouch::EventCode::Moved;
        break;
    case InputItem::Kind::TouchEnded:
        code = EventTouch::EventCode::Ended;
        break;
    case InputItem::Kind::TouchCancelled:
        code = EventTouch::EventCode::Cancelled;
        break;
    default:
        break;
    }
    eventDispatcher_->dispatchTouches(code, touches);
}

void Director::logIgnoredTouchOnce(const InputItem& item, int id) {
    // insert reports false when the kind is already in the set. The id in the message is therefore
    // that of the first ignored touch of its kind.
    if (!loggedIgnoredTouchKinds_.insert(static_cast<int>(item.kind)).second) {
        return;
    }
    switch (item.kind) {
    case InputItem::Kind::TouchBegan:
        ENGINE_LOG_WARN("input", "touch %d began while already down; ignored (logged once)", id);
        break;
    case InputItem::Kind::TouchMoved:
        ENGINE_LOG_INFO("input", "move of touch %d, which is not down; ignored (logged once)", id);
        break;
    case InputItem::Kind::TouchEnded:
        ENGINE_LOG_INFO("input", "end of touch %d, which is not down; ignored (logged once)", id);
        break;
    default:
        ENGINE_LOG_INFO("input", "cancel of touch %d, which is not down; ignored (logged once)", id);
        break;
    }
}

} // namespace engine

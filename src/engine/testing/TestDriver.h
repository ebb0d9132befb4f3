#pragma once

#include "engine/core/AppIdentity.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/NullPlatform.h"
#include "engine/testing/RecordingRenderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class Scene;

/// A deterministic engine instance for tests: a Director on a null platform with a recording
/// renderer, stepped in passes of exactly 1/60 s with no wall clock. Input goes through the
/// Director's InputSink exactly as a platform's would (queued, dispatched at the next pass).
///
/// Make one per test (a fixture member); its destructor destroys the Director, drains the
/// autorelease pool and leaves no engine state behind. Only one may exist at a time.
class TestDriver {
public:
    static constexpr float kStep = Director::kFrameSeconds;

    /// A frame of `frameSize` pixels; by default that of the identity in force (the neutral one
    /// unless the tests set the application's).
    explicit TestDriver(Size frameSize = AppIdentity::current().frameSize, float contentScale = 1.0f);
    /// Puts `identity` in force (AppIdentity::setCurrent) and uses its frame size.
    explicit TestDriver(const AppIdentity& identity, float contentScale = 1.0f);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    Director& director() { return *director_; }
    NullPlatform& platform() { return platform_; }
    RecordingRenderer& renderer() { return renderer_; }

    /// Runs `scene` as the first scene (enters at once), or replaces the running one and steps one
    /// pass so the switch is done.
    void runScene(Scene* scene);

    // ---- time ----------------------------------------------------------------------------
    /// n passes of exactly 1/60 s.
    void step(int passes = 1);
    /// Steps until `done()` is true (checked before each pass); false when `maxFrames` passed first.
    bool runUntil(const std::function<bool()>& done, int maxFrames);
    uint64_t frame() const { return director_->getTotalFrames(); }

    // ---- input (each call queues; the *Now variants also step one pass) -----------------------
    void touchDown(Vec2 point, int id = 0);
    void touchMove(Vec2 point, int id = 0);
    void touchUp(Vec2 point, int id = 0);
    void touchCancel(Vec2 point, int id = 0);
    void touchesDown(const std::vector<TouchPoint>& touches) { director_->touchesBegan(touches); }
    void touchesMove(const std::vector<TouchPoint>& touches) { director_->touchesMoved(touches); }
    void touchesUp(const std::vector<TouchPoint>& touches) { director_->touchesEnded(touches); }
    /// Down and up at `point` in the same pass, then one pass.
    void tap(Vec2 point, int id = 0);
    /// Taps the world centre of `node`'s content rectangle. False (nothing sent) when not shown.
    bool tapNode(Node* node);
    /// Down at the first point, one move per later point with a pass after each, up at the last.
    void drag(const std::vector<Vec2>& path, int id = 0);
    /// Two touches (ids 0 and 1) on a horizontal line through `centre`, from `startDistance` apart
    /// to `endDistance` in `steps` moves, one pass each.
    void pinch(Vec2 centre, float startDistance, float endDistance, int steps);
    void wheel(Vec2 point, float dy);
    /// Press and release of a key, then one pass.
    void pressKey(KeyCode key);
    void pressBack() { pressKey(KeyCode::Back); }
    void typeText(const std::string& utf8);
    /// As the platform reports them: the Director cancels touches and calls the application hooks.
    void background() { director_->enteredBackground(); }
    void foreground() { director_->enteredForeground(); }

    // ---- queries -------------------------------------------------------------------------
    Scene* runningScene() const;
    /// Depth-first in draw order from `root` (default: the running scene), root included.
    Node* findByTag(int tag, Node* root = nullptr) const;
    Node* findByName(const std::string& name, Node* root = nullptr) const;
    template <class T> T* findByType(Node* root = nullptr) const {
        return dynamic_cast<T*>(findFirst([](Node* n) { return dynamic_cast<T*>(n) != nullptr; }, root));
    }
    template <class T> std::vector<T*> findAllByType(Node* root = nullptr) const {
        std::vector<T*> found;
        forEach(
            [&](Node* n) {
                if (T* t = dynamic_cast<T*>(n)) {
                    found.push_back(t);
                }
            },
            root);
        return found;
    }
    /// A path of child steps from the running scene, separated by '/': `name`, `#tag`, or `@Type`
    /// (demangled class name, e.g. `@engine::LayerColor`), each optionally followed by `[k]` to take
    /// the k-th match (0-based) among the children in draw order. Null when a step finds nothing.
    Node* findByPath(const std::string& path) const;
    /// In the running scene with it and every ancestor visible.
    bool isShown(const Node* node) const;
    Rect worldRect(const Node* node) const { return node->getWorldBoundingBox(); }
    /// The `text` field the node's describe() writes (labels, button titles), or "".
    std::string text(const Node* node) const;
    /// The `enabled` field of describe() (widgets); true when the node writes none.
    bool isEnabled(const Node* node) const;
    int z(const Node* node) const { return node->getLocalZOrder(); }
    Action* actionByTag(const Node* node, int tag) const { return node->getActionByTag(tag); }
    bool hasTimer(const Node* node, const std::string& key) const { return node->isScheduled(key); }
    size_t timerCount() const;
    size_t listenerCount() const;
    static long liveObjects();

private:
    Node* findFirst(const std::function<bool(Node*)>& match, Node* root) const;
    void forEach(const std::function<void(Node*)>& visit, Node* root) const;

    NullPlatform platform_;
    RecordingRenderer renderer_;
    Director* director_ = nullptr;
};

} // namespace engine

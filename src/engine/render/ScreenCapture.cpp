/*
 * Takes a screenshot in three steps: a task posted to the main loop draws the scene and reads its
 * pixels, a worker thread encodes and writes the file, and a task posted to the queue ends the
 * request. A shared Pending travels through all three with the completion and what is needed to
 * tell whether its owner still wants it. Worker threads are kept in one list under a mutex until
 * waitForWorkers joins them.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/core/TaskQueue.h"
#include "engine/render/Image.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
constexpr const char* kTag = "capture";

std::mutex& workersMutex() {
    static std::mutex m;
    return m;
}
// Touch only under workersMutex. Destroying a joinable std::thread ends the program, so
// waitForWorkers must run before this list is destroyed at exit.
std::vector<std::thread>& workers() {
    static std::vector<std::thread> list;
    return list;
}

std::string targetPath(const std::string& filename) {
    if (!filename.empty() && filename[0] == '/') {
        return filename;
    }
    return FileUtils::getInstance()->getWritablePath() + filename;
}

/// The completion wrapped so that it runs at most once, and not after its owner is gone.
struct Pending {
    ScreenCapture::Completion completion;
    WeakPtr<Node> owner;
    bool hasOwner = false;
    unsigned ownerCleanups = 0;

    void finish(bool ok, const std::string& path) {
        if (hasOwner) {
            Node* node = owner.get();
            // A changed count means the owner was cleaned up since the request, even if it is
            // still alive.
            if (!node || node->getCleanupCount() != ownerCleanups) {
                return;
            }
        }
        if (completion) {
            // Moved out and cleared before the call, so finishing again from inside the completion
            // does nothing.
            ScreenCapture::Completion once = std::move(completion);
            completion = nullptr;
            once(ok, path);
        }
    }
};

void encodeAndWrite(std::shared_ptr<TaskQueue> queue, std::shared_ptr<Pending> pending, Image image,
                    std::string path) {
    // "/a/b.png" gives "/a/"; without a slash npos + 1 wraps to 0 and the folder is empty.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::string error;
    bool ok = folder.empty() || FileUtils::createDirectories(folder);
    // The target is touched only by the final rename, so a failed encode leaves an existing file
    // as it was.
    std::string temporary = FileUtils::temporaryPathFor(path);
    if (!ok) {
        error = "cannot create the folder";
    } else if (!ImageCodec::save(image, temporary, ScreenCapture::kJpegQuality, error)) {
        ok = false;
    } else if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = "cannot rename the temporary file";
    }
    if (!ok) {
        std::remove(temporary.c_str());
        ENGINE_LOG_WARN(kTag, "capture to '%s' failed: %s", path.c_str(), error.c_str());
    }
    queue->post([pending, ok, path] { pending->finish(ok, ok ? path : std::string()); });
}
} // namespace

void ScreenCapture::captureToFile(const std::string& filename, Completion completion, Node* owner) {
    Director* director = Director::getInstance();
    auto pending = std::make_shared<Pending>();
    pending->completion = std::move(completion);
    if (owner) {
        pending->owner = WeakPtr<Node>(owner);
        pending->hasOwner = true;
        pending->ownerCleanups = owner->getCleanupCount();
    }
    std::shared_ptr<TaskQueue> queue = director->getTaskQueueHandle();
    std::string path = targetPath(filename);
    director->postTask([pending, queue, path] {
        Director* d = Director::getInstance();
        Renderer* renderer = d->getRenderer();
        Image image;
        if (renderer) {
            d->drawScene();
        }
        if (!renderer || !renderer->readPixels(nullptr, image.width, image.height, image.rgba)) {
            ENGINE_LOG_WARN(kTag, "no pixels to capture for '%s'", path.c_str());
            queue->post([pending] { pending->finish(false, ""); });
            return;
        }
        std::lock_guard<std::mutex> lock(workersMutex());
        workers().emplace_back(encodeAndWrite, queue, pending, std::move(image), path);
    });
}

void ScreenCapture::waitForWorkers() {
    std::vector<std::thread> running;
    {
        std::lock_guard<std::mutex> lock(workersMutex());
        // Joining happens outside the lock; completions are posted by then but may not have run
        // yet.
        running.swap(workers());
    }
    for (std::thread& t : running) {
        if (t.joinable()) {
            t.join();
        }
    }
}

} // namespace engine

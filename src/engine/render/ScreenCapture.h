#pragma once

#include <functional>
#include <string>

namespace engine {

class Node;

/// Saves the window as drawn to a PNG or JPEG file.
///
/// The capture is posted to the main loop: at the next pass's task phase the running scene is drawn
/// and its pixels read on the main thread; encoding and writing run on a worker thread into a
/// temporary file that is then renamed over the target. The completion (success, full path) is
/// posted back and runs exactly once on the main thread in a later pass; on any failure (no renderer
/// that can read pixels, encoding or writing failed) it runs with false and "". With an owner, the
/// completion is dropped if the owner is cleaned up or dies first.
///
/// File names are relative to the writable folder unless absolute; ".jpg"/".jpeg" gives JPEG at
/// quality 90, anything else PNG. A missing target folder is created.
class ScreenCapture {
public:
    using Completion = std::function<void(bool succeeded, const std::string& fullPath)>;
    static constexpr int kJpegQuality = 90;

    /// Main thread only.
    static void captureToFile(const std::string& filename, Completion completion, Node* owner = nullptr);
    /// Waits for every worker still encoding (tests; shutdown). Main thread only.
    static void waitForWorkers();
};

} // namespace engine

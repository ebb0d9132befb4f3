#pragma once

#include <functional>
#include <utility>

/// Holds one completion to run when a native call reports success. Main thread only.
class NativeListener {
public:
    explicit NativeListener(std::function<void()> onDone) : onDone_(std::move(onDone)) {}

    /// Runs the completion (nothing when it is empty).
    void onSuccess() {
        if (onDone_) {
            onDone_();
        }
    }

private:
    std::function<void()> onDone_;
};

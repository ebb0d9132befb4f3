#pragma once

#include <memory>

namespace engine {

struct HttpRequestState;

/// The caller's grip on one request sent through HttpClient. Copies share the request. Dropping the
/// handle does not cancel; cancel() does. Main thread only.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::shared_ptr<HttpRequestState> state) : state_(std::move(state)) {}

    /// After this returns the request's callback never runs. Harmless on a finished or empty handle.
    void cancel();
    /// True from send until the callback ran or the request was cancelled or dropped.
    bool isPending() const;

private:
    std::shared_ptr<HttpRequestState> state_;
};

} // namespace engine

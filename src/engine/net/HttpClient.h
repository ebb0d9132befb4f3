#pragma once

#include "engine/core/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpRequestHandle.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

/// Hands a task to the main loop from any thread (Director::postTask, or a TaskQueue in tests).
using HttpPoster = std::function<void(std::function<void()>)>;

/// The asynchronous HTTP client. send() returns at once; the callback runs later on the main loop
/// (never inside send), exactly once, unless the request was cancelled, its owner died first or the
/// client was shut down. Only http and https addresses are sent; anything else fails through the
/// same path. An exception thrown by a callback is caught and logged. Main thread only.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    /// `poster` must be safe to call from any thread.
    HttpClient(std::unique_ptr<HttpTransport> transport, HttpPoster poster);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The process-wide client set by the runner (null before, or after destroyInstance()).
    static HttpClient* getInstance();
    static void setInstance(std::unique_ptr<HttpClient> client);
    /// Shuts down and forgets the instance.
    static void destroyInstance();

    HttpRequestHandle send(const HttpRequest& request, Callback callback);
    /// As send(), and the reply is dropped when `owner` has died by the time it arrives.
    HttpRequestHandle send(const HttpRequest& request, Callback callback, WeakPtr<Ref> owner);

    /// Cancels every request (no callbacks after this) and stops the transport's worker.
    void shutdown();
    HttpTransport* transport() const { return transport_.get(); }
    /// Requests sent and not yet answered, cancelled or dropped.
    size_t pendingCount() const;

private:
    HttpRequestHandle sendWithOwner(const HttpRequest& request, Callback callback, bool hasOwner,
                                    WeakPtr<Ref> owner);
    void forget(uint64_t id);

    std::unique_ptr<HttpTransport> transport_;
    HttpPoster poster_;
    bool shutDown_ = false;
    uint64_t nextId_ = 1;
    /// Live requests by id, so shutdown can cancel them all.
    std::shared_ptr<std::unordered_map<uint64_t, std::weak_ptr<HttpRequestState>>> live_;
};

} // namespace engine

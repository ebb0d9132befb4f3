/*
 * Sends requests through a transport and brings each reply back to the main loop as a posted task.
 * Every send creates a shared HttpRequestState, which the caller's handle, the completion and the
 * posted task all hold, while the client's live_ map keeps only a weak reference. deliver() runs
 * in that task and checks the pending flag and the owner before it calls the callback. Cancelling
 * or shutting down clears the flag, so a task already queued finds nothing to do.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"

#include <exception>

namespace engine {

namespace {

constexpr const char* kTag = "http";

/// The address as a log line may show it.
const char* loggableUrl(const HttpRequest& request) {
    return request.logUrl ? request.url.c_str() : "(address withheld)";
}

} // namespace

/// One request as the main thread sees it. Only the main thread reads or writes it; the transport's
/// completion carries it to the main loop without looking inside.
struct HttpRequestState {
    uint64_t id = 0;
    HttpClient::Callback callback;
    // Tells "no owner was given" from "the owner has died", since owner.get() is null in both
    // cases.
    bool hasOwner = false;
    WeakPtr<Ref> owner;
    bool pending = true;
    // Stays null for a request that never reached the transport, so cancel() then only finishes
    // the state.
    HttpTransport* transport = nullptr;
    // Shared with the client, so a state that outlives the client can still erase its entry
    // without a dangling pointer. The weak values keep the map from holding finished requests
    // alive.
    std::shared_ptr<std::unordered_map<uint64_t, std::weak_ptr<HttpRequestState>>> live;

    // Ends the request for good. Clearing the callback also frees whatever it captured, even if
    // the caller keeps the handle for long.
    void finish() {
        pending = false;
        callback = nullptr;
        if (live) {
            live->erase(id);
        }
    }
};

void HttpRequestHandle::cancel() {
    if (!state_ || !state_->pending) {
        return;
    }
    if (state_->transport) {
        state_->transport->cancel(state_->id);
    }
    state_->finish();
}

bool HttpRequestHandle::isPending() const {
    return state_ && state_->pending;
}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport, HttpPoster poster)
    : transport_(std::move(transport)), poster_(std::move(poster)),
      live_(std::make_shared<std::unordered_map<uint64_t, std::weak_ptr<HttpRequestState>>>()) {}

HttpClient::~HttpClient() {
    shutdown();
}

HttpClient* HttpClient::getInstance() {
    return instanceSlot<HttpClient>().get();
}

void HttpClient::setInstance(std::unique_ptr<HttpClient> client) {
    // The old client is shut down while it is still the instance. Its destructor calls shutdown()
    // again, which returns early because shutDown_ is set.
    if (instanceSlot<HttpClient>()) {
        instanceSlot<HttpClient>()->shutdown();
    }
    instanceSlot<HttpClient>() = std::move(client);
}

void HttpClient::destroyInstance() {
    setInstance(nullptr);
}

HttpRequestHandle HttpClient::send(const HttpRequest& request, Callback callback) {
    return sendWithOwner(request, std::move(callback), false, WeakPtr<Ref>());
}

HttpRequestHandle HttpClient::send(const HttpRequest& request, Callback callback, WeakPtr<Ref> owner) {
    return sendWithOwner(request, std::move(callback), true, std::move(owner));
}

namespace {

/// Runs on the main loop: the one place a reply meets its callback.
void deliver(const std::shared_ptr<HttpRequestState>& state, const HttpResponse& response) {
    if (!state->pending) {
        return; // cancelled, or the client shut down
    }
    // Checked at delivery, not when the reply arrived on the worker, so an owner that dies while
    // the task is queued still stops the callback.
    if (state->hasOwner && !state->owner.get()) {
        ENGINE_LOG_DEBUG(kTag, "reply for request %llu dropped: its owner is gone",
                         static_cast<unsigned long long>(state->id));
        state->finish();
        return;
    }
    // The callback is moved out first because finish() clears it. finish() comes before the call
    // so that, inside the callback, the request is no longer pending or counted and cancelling its
    // handle does nothing.
    HttpClient::Callback callback = std::move(state->callback);
    state->finish();
    if (!callback) {
        return;
    }
    // Keeps an exception from a callback from unwinding into the main loop that runs the task.
    try {
        callback(response);
    } catch (const std::exception& e) {
        ENGINE_LOG_ERROR(kTag, "a reply handler threw: %s", e.what());
    } catch (...) {
        ENGINE_LOG_ERROR(kTag, "a reply handler threw an unknown exception");
    }
}

} // namespace

HttpRequestHandle HttpClient::sendWithOwner(const HttpRequest& request, Callback callback, bool hasOwner,
                                            WeakPtr<Ref> owner) {
    auto state = std::make_shared<HttpRequestState>();
    state->id = nextId_++;
    state->callback = std::move(callback);
    state->hasOwner = hasOwner;
    state->owner = std::move(owner);
    // The caller still gets a valid handle, but it is not pending and the callback will never run.
    if (shutDown_ || !poster_) {
        ENGINE_LOG_WARN(kTag, "request to %s dropped: the client is shut down", loggableUrl(request));
        state->pending = false;
        state->callback = nullptr;
        return HttpRequestHandle(state);
    }
    state->live = live_;
    (*live_)[state->id] = state;

    // The failure is posted rather than delivered here, so the callback cannot run inside send()
    // when the poster queues its tasks. Until then the request counts as pending and can be
    // cancelled.
    if (!Url::isHttpUrl(request.url)) {
        ENGINE_LOG_WARN(kTag, "not an http or https address: \"%s\"", loggableUrl(request));
        HttpResponse failure = HttpResponse::failure("not an http or https address");
        poster_([state, failure] { deliver(state, failure); });
        return HttpRequestHandle(state);
    }
    state->transport = transport_.get();
    // Copied so that the completion captures no pointer to the client, whose members belong to the
    // main thread.
    HttpPoster poster = poster_;
    // The completion may run on the transport's worker: it only moves the reply into a task.
    transport_->start(state->id, request, [poster, state](HttpResponse response) {
        poster([state, response = std::move(response)] { deliver(state, response); });
    });
    return HttpRequestHandle(state);
}

size_t HttpClient::pendingCount() const {
    return live_->size();
}

void HttpClient::shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    // The entries are moved to a local map, and clear() makes the shared one definitely empty, as
    // a moved-from map has no guaranteed contents.
    auto live = std::move(*live_);
    live_->clear();
    for (auto& [id, weak] : live) {
        // The lock fails when no handle, completion or task holds the state any more, and then
        // there is nothing to cancel.
        if (auto state = weak.lock()) {
            state->live.reset();
            state->pending = false;
            state->callback = nullptr;
        }
    }
    if (transport_) {
        transport_->shutdown();
    }
}

} // namespace engine

#pragma once

#include "engine/net/HttpTransport.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace engine {

/// HTTP over libcurl's multi interface on one worker thread: at most kMaxConcurrentTransfers at once,
/// the rest wait in order. Certificates and host names are always checked; only http and https are
/// spoken (redirects included); no signals are used. The worker touches no engine object.
///
/// Completions run on the worker, one at a time, under a lock that cancel() and shutdown() also
/// take: a cancel() made while a completion runs waits for it to finish (so keep completions short
/// and never let one wait on a thread that may cancel), and no completion starts after it returns.
/// A completion may call start(), cancel() or activeCount() on this transport.
class CurlHttpTransport : public HttpTransport {
public:
    static constexpr int kMaxConcurrentTransfers = 8;

    /// Initialises libcurl once for the process (the first transport made does it).
    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void start(uint64_t id, const HttpRequest& request, Completion done) override;
    void cancel(uint64_t id) override;
    /// Abandons every transfer and joins the worker (within about a second); no completion runs after.
    void shutdown() override;

    /// Transfers started and not yet completed or cancelled (tests).
    size_t activeCount() const;

private:
    struct Job {
        uint64_t id = 0;
        HttpRequest request;
        Completion done;
    };
    struct Transfer;

    void run();
    void wake();
    /// Runs `done` unless `id` was cancelled or the transport is stopping (worker thread).
    void complete(uint64_t id, Completion& done, HttpResponse response);
    bool onWorker() const { return std::this_thread::get_id() == workerId_; }

    /// Held by the worker while a completion runs; taken before mutex_, never after it.
    std::mutex completionMutex_;
    mutable std::mutex mutex_;
    std::deque<Job> incoming_;
    std::unordered_set<uint64_t> cancelled_;
    bool stopping_ = false;
    size_t active_ = 0;
    /// The multi handle; owned by the worker, read elsewhere only to wake it (under mutex_).
    void* multi_ = nullptr;
    std::thread worker_;
    /// Set once at construction; kept apart from worker_ so that join() never races with a read.
    std::thread::id workerId_;
};

} // namespace engine

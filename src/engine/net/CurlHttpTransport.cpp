/*
 * Carries out HTTP GET requests on one worker thread that drives a libcurl multi handle. start()
 * and cancel() only leave a note in shared state under mutex_ and wake the worker. run() picks the
 * notes up, moves each job from waiting to running as room allows, and passes a finished one to
 * complete(), which calls back unless a cancel or shutdown came first. Where both locks are
 * needed, completionMutex_ is taken before mutex_; the reverse order could deadlock.
 */
#include "engine/net/CurlHttpTransport.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <list>
#include <mutex>
#include <vector>

namespace engine {

namespace {

constexpr const char* kTag = "http";
constexpr int kPollMilliseconds = 200;

void initialiseCurlOnce() {
    static std::once_flag once;
    // A failed initialisation still counts as the one call, so it is logged once and not tried
    // again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            ENGINE_LOG_ERROR(kTag, "libcurl did not initialise; every request will fail");
        }
    });
}

// libcurl reads 0 as "no limit of your own", so a tiny positive time must not round down to it:
// 0.0004 s becomes 1 ms, and 1.5 s becomes 1500 ms.
long toMilliseconds(double seconds) {
    return seconds <= 0.0 ? 0L : std::max(1L, static_cast<long>(seconds * 1000.0));
}

} // namespace

// libcurl keeps pointers to this object and its error buffer, so it must not move while the handle
// lives; run() therefore holds it through unique_ptr.
struct CurlHttpTransport::Transfer {
    Job job;
    CURL* easy = nullptr;
    std::vector<uint8_t> body;
    bool overCap = false;
    char error[CURL_ERROR_SIZE] = {};

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // The cap is inclusive: with a cap of 10 and 8 bytes held, a chunk of 2 is kept and a
        // chunk of 3 is refused. The flag tells result() why, because libcurl itself reports only
        // a write error.
        if (self->body.size() + bytes > self->job.request.maxBodyBytes) {
            self->overCap = true;
            return 0; // aborts the transfer
        }
        self->body.insert(self->body.end(), data, data + bytes);
        return bytes;
    }

    bool configure() {
        easy = curl_easy_init();
        if (!easy) {
            return false;
        }
        const HttpRequest& r = job.request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(HttpRequest::kMaxRedirects));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(r.connectTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(r.totalTimeoutSeconds));
        // This stops a reply whose announced length is too large before its body is read; onBody()
        // catches those that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        return true;
    }

    // CURLE_OK means a reply arrived, whatever its status, so a 404 also counts as succeeded. The
    // body is moved out, so call this once per transfer.
    HttpResponse result(CURLcode code) {
        if (code == CURLE_OK) {
            HttpResponse response;
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.succeeded = true;
            response.statusCode = static_cast<int>(status);
            response.body = std::move(body);
            return response;
        }
        if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
            return HttpResponse::failure("reply body larger than " +
                                         std::to_string(job.request.maxBodyBytes) + " bytes");
        }
        std::string why = curl_easy_strerror(code);
        if (error[0] != '\0') {
            why += ": ";
            why += error;
        }
        return HttpResponse::failure(why);
    }

    // A handle that was added to the multi handle must be removed from it before this runs; drop()
    // keeps that order.
    ~Transfer() {
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }
};

CurlHttpTransport::CurlHttpTransport() {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) {
        ENGINE_LOG_ERROR(kTag, "libcurl gave no multi handle; every request will fail");
    }
    // The thread starts after multi_ is set, because run() reads multi_ without a lock.
    worker_ = std::thread([this] { run(); });
    // The worker reads this only inside a completion, which comes after a start() and so after here.
    workerId_ = worker_.get_id();
}

CurlHttpTransport::~CurlHttpTransport() {
    shutdown();
}

// A wakeup sent while the worker is not polling is remembered by libcurl and ends its next poll at
// once, so work queued just before the poll is not delayed.
void CurlHttpTransport::wake() {
    // Caller holds mutex_.
    if (multi_) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
}

void CurlHttpTransport::start(uint64_t id, const HttpRequest& request, Completion done) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
        return;
    }
    incoming_.push_back(Job{id, request, std::move(done)});
    ++active_;
    wake();
}

void CurlHttpTransport::cancel(uint64_t id) {
    // Waiting for a completion in progress is what makes "none after cancel returned" hold. On the
    // worker (a completion cancelling) the lock is already ours.
    std::unique_lock<std::mutex> completing(completionMutex_, std::defer_lock);
    // std::mutex is not recursive, so the worker must not lock it a second time.
    if (!onWorker()) {
        completing.lock();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
        return;
    }
    cancelled_.insert(id);
    wake();
}

void CurlHttpTransport::complete(uint64_t id, Completion& done, HttpResponse response) {
    std::lock_guard<std::mutex> completing(completionMutex_);
    {
        // A cancel that raced with the end of the transfer wins.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || cancelled_.erase(id) > 0) {
            return;
        }
    }
    // mutex_ is already released here, since `done` may call start(), cancel() or activeCount(),
    // which take it.
    if (done) {
        done(std::move(response));
    }
}

size_t CurlHttpTransport::activeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

void CurlHttpTransport::shutdown() {
    {
        std::unique_lock<std::mutex> completing(completionMutex_, std::defer_lock);
        if (!onWorker()) {
            completing.lock();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // After a shutdown() made from a completion the worker is still joinable, so a later call
        // from another thread goes on to join it.
        if (stopping_ && !worker_.joinable()) {
            return;
        }
        stopping_ = true;
        wake();
    }
    if (onWorker()) {
        return; // called from a completion: the worker ends after it, and the destructor joins it
    }
    // Both locks are free by now: the worker needs them to finish its pass and see stopping_.
    if (worker_.joinable()) {
        worker_.join();
    }
    // The multi handle may go only after the join, when run() has detached its transfers and no
    // longer uses it.
    if (multi_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
        multi_ = nullptr;
    }
}

void CurlHttpTransport::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::deque<std::unique_ptr<Transfer>> waiting;
    std::list<std::unique_ptr<Transfer>> running;

    auto drop = [&](std::list<std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi, (*it)->easy);
        return running.erase(it);
    };

    while (true) {
        // Take new work and cancellations.
        std::unordered_set<uint64_t> cancelled;
        bool stopping = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping = stopping_;
            for (Job& job : incoming_) {
                auto transfer = std::make_unique<Transfer>();
                transfer->job = std::move(job);
                waiting.push_back(std::move(transfer));
            }
            incoming_.clear();
            cancelled.swap(cancelled_);
        }
        if (stopping || !multi) {
            break;
        }
        // New jobs were taken first, so one started and cancelled between two passes is found in
        // `waiting` and never reaches the network.
        if (!cancelled.empty()) {
            std::erase_if(waiting, [&](const auto& t) { return cancelled.count(t->job.id) > 0; });
            for (auto it = running.begin(); it != running.end();) {
                it = cancelled.count((*it)->job.id) ? drop(it) : std::next(it);
            }
        }

        // Start waiting transfers while there is room.
        while (!waiting.empty() && running.size() < static_cast<size_t>(kMaxConcurrentTransfers)) {
            // With 10 jobs queued, 8 start here in order and the other 2 wait for a later pass.
            std::unique_ptr<Transfer> transfer = std::move(waiting.front());
            waiting.pop_front();
            if (!transfer->configure() || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                complete(transfer->job.id, transfer->job.done,
                         HttpResponse::failure("the transfer could not be set up"));
                continue;
            }
            running.push_back(std::move(transfer));
        }

        // Move bytes, then hand over what finished.
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* done = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
            auto it =
                std::find_if(running.begin(), running.end(), [&](const auto& t) { return t.get() == done; });
            if (it == running.end()) {
                continue;
            }
            // Everything still needed is taken out before drop(), which destroys the Transfer and
            // ends the life of `message`.
            HttpResponse response = done->result(message->data.result);
            Completion completion = std::move(done->job.done);
            uint64_t id = done->job.id;
            drop(it);
            complete(id, completion, std::move(response));
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A fresh count replaces the increments made by start(); jobs that arrived during this
            // pass are still in incoming_ and so are included.
            active_ = incoming_.size() + waiting.size() + running.size();
        }
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }

    // Shutdown: abandon everything without a completion.
    for (auto it = running.begin(); it != running.end();) {
        it = drop(it);
    }
    waiting.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.clear();
    active_ = 0;
}

} // namespace engine

/*
 * Answers requests from a map of scripted replies keyed by the exact address. start() copies the
 * matching reply and either calls the completion before it returns or parks the request in
 * waiting_. From there release() sends held requests, step() sends delayed ones, and cancel() and
 * shutdown() drop them unanswered. One mutex guards the script, the record and the waiting list,
 * and completions are called after it is unlocked. A script has to be set before its request
 * starts, because a parked request keeps the reply it was given.
 */
#include "engine/net/FakeHttpTransport.h"

#include <algorithm>

namespace engine {

void FakeHttpTransport::respond(const std::string& url, int statusCode, std::string body, int delayFrames) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Assignment replaces an earlier script for the same address; requests already waiting are
    // unaffected.
    script_[url] = Reply{Reply::Kind::Respond, statusCode, std::move(body), "", delayFrames};
}

void FakeHttpTransport::fail(const std::string& url, std::string errorText, int delayFrames) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_[url] = Reply{Reply::Kind::Fail, 0, "", std::move(errorText), delayFrames};
}

void FakeHttpTransport::hold(const std::string& url, int statusCode, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_[url] = Reply{Reply::Kind::Hold, statusCode, std::move(body), "", 0};
}

HttpResponse FakeHttpTransport::responseFor(const HttpRequest& request, const Reply& reply) {
    if (reply.kind == Reply::Kind::Fail) {
        return HttpResponse::failure(reply.errorText.empty() ? "scripted failure" : reply.errorText);
    }
    // The cap is inclusive: with maxBodyBytes at 10, a 10-byte body passes and an 11-byte one
    // fails.
    if (reply.body.size() > request.maxBodyBytes) {
        return HttpResponse::failure("reply body larger than " + std::to_string(request.maxBodyBytes) +
                                     " bytes");
    }
    HttpResponse response;
    response.succeeded = true;
    response.statusCode = reply.statusCode;
    response.body.assign(reply.body.begin(), reply.body.end());
    return response;
}

void FakeHttpTransport::start(uint64_t id, const HttpRequest& request, Completion done) {
    // Filled under the lock but used after it: std::mutex is not recursive, so a completion that
    // called back into this object would deadlock if run inside the block.
    Completion now;
    HttpResponse response;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // After shutdown the request is neither recorded nor answered.
        if (shutDown_) {
            return;
        }
        // Recorded before the lookup, so requests without a script are listed too.
        requests_.push_back(request);
        auto scripted = script_.find(request.url);
        Reply reply = scripted != script_.end()
                          ? scripted->second
                          : Reply{Reply::Kind::Fail, 0, "", "connection refused (no script)", 0};
        if (reply.kind == Reply::Kind::Hold || reply.delayFrames > 0) {
            waiting_.push_back(Waiting{id, request, reply, std::move(done), reply.delayFrames});
            return;
        }
        response = responseFor(request, reply);
        now = std::move(done);
    }
    now(std::move(response));
}

int FakeHttpTransport::release(const std::string& url) {
    std::vector<Waiting> going;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The predicate is true for requests that stay, so `split` marks the first one to send.
        // The stable form keeps both groups in start order.
        auto split = std::stable_partition(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
            return !(w.reply.kind == Reply::Kind::Hold && w.request.url == url);
        });
        std::move(split, waiting_.end(), std::back_inserter(going));
        waiting_.erase(split, waiting_.end());
    }
    for (Waiting& w : going) {
        w.done(responseFor(w.request, w.reply));
    }
    return static_cast<int>(going.size());
}

void FakeHttpTransport::step() {
    std::vector<Waiting> going;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Waiting& w : waiting_) {
            if (w.reply.kind != Reply::Kind::Hold) {
                // A delay of 2 drops to 1 on the first step and stays; the second step makes it 0
                // and the reply goes. Held replies have no countdown.
                --w.framesLeft;
            }
        }
        auto split = std::stable_partition(waiting_.begin(), waiting_.end(), [](const Waiting& w) {
            return w.reply.kind == Reply::Kind::Hold || w.framesLeft > 0;
        });
        std::move(split, waiting_.end(), std::back_inserter(going));
        waiting_.erase(split, waiting_.end());
    }
    for (Waiting& w : going) {
        w.done(responseFor(w.request, w.reply));
    }
}

std::vector<HttpRequest> FakeHttpTransport::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t FakeHttpTransport::waitingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
}

void FakeHttpTransport::cancel(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
}

void FakeHttpTransport::shutdown() {
    std::lock_guard<std::mutex> lock(mutex_);
    shutDown_ = true;
    waiting_.clear();
}

} // namespace engine

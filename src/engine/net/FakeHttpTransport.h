#pragma once

#include "engine/net/HttpTransport.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// A transport that answers from a script instead of the network, for tests. Replies are scripted
/// per address (status and body, a failure, a delay in frames, or held until released) and go back
/// through the same completion path as real ones, so they reach callers on the main loop. A body over
/// the request's cap fails as it would on the wire; an address without a script fails like a refused
/// connection. Every request is recorded. Safe from any thread.
class FakeHttpTransport : public HttpTransport {
public:
    struct Reply {
        enum class Kind { Respond, Fail, Hold };
        Kind kind = Kind::Respond;
        int statusCode = 200;
        std::string body;
        std::string errorText;
        /// Frames (step() calls) before the reply goes out; 0 answers at once.
        int delayFrames = 0;
    };

    void respond(const std::string& url, int statusCode, std::string body, int delayFrames = 0);
    void fail(const std::string& url, std::string errorText, int delayFrames = 0);
    /// Replies to this address wait until release(url).
    void hold(const std::string& url, int statusCode, std::string body);
    /// Sends every held reply for `url`; returns how many went.
    int release(const std::string& url);
    /// One frame: sends the delayed replies that are due.
    void step();

    /// Every request started, in order (cancelled ones included).
    std::vector<HttpRequest> requests() const;
    /// Requests not answered yet (delayed or held).
    size_t waitingCount() const;

    void start(uint64_t id, const HttpRequest& request, Completion done) override;
    void cancel(uint64_t id) override;
    void shutdown() override;

private:
    struct Waiting {
        uint64_t id = 0;
        HttpRequest request;
        Reply reply;
        Completion done;
        int framesLeft = 0;
    };

    static HttpResponse responseFor(const HttpRequest& request, const Reply& reply);

    mutable std::mutex mutex_;
    std::map<std::string, Reply> script_;
    std::vector<HttpRequest> requests_;
    std::vector<Waiting> waiting_;
    bool shutDown_ = false;
};

} // namespace engine

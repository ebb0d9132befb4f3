#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <cstdint>
#include <functional>

namespace engine {

/// Moves requests over the wire (libcurl) or out of a script (tests). The HttpClient above it makes
/// sure replies reach the main loop; a transport only copies data and touches no engine object.
class HttpTransport {
public:
    /// Called once per started request, from any thread; never after cancel(id) or shutdown() returned.
    using Completion = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;
    /// Starts `request`; the address has already been checked to be http or https.
    virtual void start(uint64_t id, const HttpRequest& request, Completion done) = 0;
    /// Abandons a request; unknown ids are ignored.
    virtual void cancel(uint64_t id) = 0;
    /// Abandons everything and stops any worker; later starts are dropped.
    virtual void shutdown() = 0;
};

} // namespace engine

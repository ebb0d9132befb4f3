#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// One GET: no extra headers, no body. Times are seconds; sizes are bytes.
struct HttpRequest {
    static constexpr double kDefaultConnectTimeoutSeconds = 10.0;
    static constexpr double kDefaultTotalTimeoutSeconds = 30.0;
    static constexpr size_t kDefaultMaxBodyBytes = 1024 * 1024;
    static constexpr int kMaxRedirects = 3;

    std::string url;
    double connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
    double totalTimeoutSeconds = kDefaultTotalTimeoutSeconds;
    /// A reply body longer than this fails the request (it is never truncated).
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    /// Off by default; when on, at most kMaxRedirects, to http and https only.
    bool followRedirects = false;
    /// Off for an address that carries a secret: the client's log lines then leave the address out.
    bool logUrl = true;
};

} // namespace engine

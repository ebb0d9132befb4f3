#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// What a request ended with. `succeeded` is false when no complete reply arrived (bad address,
/// no connection, time-out, TLS, transport error, body over the cap); a status other than 200 is a
/// success, and the caller decides what it means.
struct HttpResponse {
    bool succeeded = false;
    int statusCode = 0;
    std::vector<uint8_t> body;
    /// Why it failed; "" on success.
    std::string errorText;

    std::string bodyText() const { return std::string(body.begin(), body.end()); }

    static HttpResponse failure(std::string why) {
        HttpResponse response;
        response.errorText = std::move(why);
        return response;
    }
};

} // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Small helpers for web addresses.
class Url {
public:
    /// Percent-encodes one path segment: A-Z, a-z, 0-9, "-", ".", "_" and "~" stay; every other byte
    /// of the UTF-8 text becomes "%" and two upper-case hex digits ("ab/c d" -> "ab%2Fc%20d").
    static std::string percentEncode(std::string_view text);
    /// `base` and `page` with exactly one "/" between them ("https://h/" + "/a.html" -> "https://h/a.html").
    static std::string join(std::string_view base, std::string_view page);
    /// True for "http://host..." or "https://host..." (scheme in any case, a non-empty host).
    static bool isHttpUrl(std::string_view url);
    /// The host of an http or https address, lower case, without user, port or IPv6 brackets
    /// ("http://u@[::1]:8080/x" -> "::1"); "" when `url` is not one.
    static std::string host(std::string_view url);
    /// True for a host that names this machine: "localhost", 127.0.0.0/8 in dotted form, or "::1".
    static bool isLoopbackHost(std::string_view host);
};

} // namespace engine

/*
 * Encodes, joins and checks web addresses with plain string work, keeping no state. host() relies
 * on isHttpUrl() to refuse bad input before it cuts the address apart. Its lower-case,
 * bracket-free result is the form isLoopbackHost() compares against.
 */
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only `text` is folded, so `prefix` must be lower case. The cast matters because
        // std::tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string Url::percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case: every byte turns into three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High four bits first, then the low four: a space, 0x20, gives 2 and 0, hence "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string Url::join(std::string_view base, std::string_view page) {
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    while (!page.empty() && page.front() == '/') {
        page.remove_prefix(1);
    }
    std::string out(base);
    out.push_back('/');
    out.append(page);
    return out;
}

bool Url::isHttpUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return false;
    }
    for (char c : url) {
        // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from comparing as negative and
        // being refused.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return false; // spaces and control bytes never belong in an address
        }
    }
    return true;
}

std::string Url::host(std::string_view url) {
    if (!isHttpUrl(url)) {
        return "";
    }
    // find() cannot miss here, as isHttpUrl() has already matched the scheme.
    std::string_view rest = url.substr(url.find("://") + 3);
    // The path, query and fragment go first, so an "@" or ":" inside them is not mistaken for a
    // user or port mark.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The last "@" ends the user part: "u@v@h" gives "h".
    const size_t at = rest.rfind('@');
    if (at != std::string_view::npos) {
        rest.remove_prefix(at + 1);
    }
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        // For "[::1]:8080" the bracket closes at index 4, so three characters from index 1 give
        // "::1". Without a closing bracket the host is empty.
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(1, close - 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    std::string out;
    for (char c : rest) {
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

// The comparison is exact, so names must come in lower case and without brackets.
bool Url::isLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") {
        return true;
    }
    // Dotted quad 127.a.b.c, every part 0..255.
    int parts = 0;
    size_t at = 0;
    // The `<=` allows one more pass after a trailing dot, where the empty part refuses
    // "127.0.0.1."; an empty host is refused the same way.
    while (at <= host.size()) {
        const size_t dot = std::min(host.find('.', at), host.size());
        const std::string_view part = host.substr(at, dot - at);
        // At most three digits also keeps `value` under 1000, so it cannot overflow.
        if (part.empty() || part.size() > 3) {
            return false;
        }
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (parts == 0 && value != 127)) {
            return false;
        }
        ++parts;
        at = dot + 1;
    }
    // Short forms are refused: "127.1" has only two parts.
    return parts == 4;
}

} // namespace engine

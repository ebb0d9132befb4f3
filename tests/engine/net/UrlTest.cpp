// Address helpers: the percent-encoding the event pages expect, joining base and page, and which
// addresses the client will send at all.
#include "engine/net/Url.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Url;

// The table expects ASCII letters, digits and ~ - . _ to pass unchanged and each other byte to
// become % plus two uppercase hex digits. It works on bytes, so a three-byte character gives three
// triplets. The case that starts with a NUL byte passes its length, 3, because a plain literal
// would end at that byte.
TEST(Url, PercentEncodingTable) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"ab/c d", "ab%2Fc%20d"},
        {"\xE8\xA3\x9C\xE5\xA1\xAB", "%E8%A3%9C%E5%A1%AB"}, // two CJK characters in UTF-8
        {"ABCXYZabcxyz0189", "ABCXYZabcxyz0189"},
        {"~-._", "~-._"},
        {"", ""},
        {"a+b=c&d?e#f", "a%2Bb%3Dc%26d%3Fe%23f"},
        {"100%", "100%25"},
        {std::string("\x00\x7F\xFF", 3), "%00%7F%FF"},
        {"!*'();:@$,[]", "%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Url::percentEncode(c.in), c.out) << "input \"" << c.in << "\"";
    }
}

TEST(Url, JoinPutsExactlyOneSlashBetween) {
    struct Case {
        const char* base;
        const char* page;
        const char* out;
    };
    const std::vector<Case> cases = {
        {"https://h.example/", "/a.html", "https://h.example/a.html"},
        {"https://h.example", "a.html", "https://h.example/a.html"},
        {"https://h.example/", "a.html", "https://h.example/a.html"},
        {"https://h.example", "/a.html", "https://h.example/a.html"},
        {"https://h.example///", "//a.html", "https://h.example/a.html"},
        {"https://h.example/dir/", "sub/page.php?x=1", "https://h.example/dir/sub/page.php?x=1"},
        {"https://h.example/", "", "https://h.example/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Url::join(c.base, c.page), c.out) << c.base << " + " << c.page;
    }
}

TEST(Url, OnlyHttpAndHttpsWithAHostAreAccepted) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"http://h.example/", true},
        {"https://h.example/page?q=1", true},
        {"HTTPS://H.EXAMPLE/", true},
        {"http://127.0.0.1:8080/x", true},
        {"", false},
        {"h.example/page", false},
        {"ftp://h.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"https://", false},
        {"https:///path", false},
        {"http:/h.example/", false},
        {"httpx://h.example/", false},
        {" https://h.example/", false},
        {"https://h.example/a b", false},
        {"https://h.example/\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Url::isHttpUrl(c.url), c.accepted) << "\"" << c.url << "\"";
    }
}

TEST(Url, HostAndLoopbackTable) {
    struct Case {
        const char* url;
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/", "127.0.0.1", true},
        {"http://127.1.2.3/x", "127.1.2.3", true},
        {"HTTP://LocalHost/", "localhost", true},
        {"http://[::1]:9000/a", "::1", true},
        {"http://user@127.0.0.1/", "127.0.0.1", true},
        {"http://127.0.0.1@example.com/", "example.com", false},
        {"http://example.com/", "example.com", false},
        {"http://127.0.0.1.example.com/", "127.0.0.1.example.com", false},
        {"http://127.0.0.256/", "127.0.0.256", false},
        {"http://128.0.0.1/", "128.0.0.1", false},
        {"http://127.0.0/", "127.0.0", false},
        {"http://localhost.evil/", "localhost.evil", false},
        {"ftp://127.0.0.1/", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Url::host(c.url), c.host) << c.url;
        EXPECT_EQ(engine::Url::isLoopbackHost(engine::Url::host(c.url)), c.loopback) << c.url;
    }
}

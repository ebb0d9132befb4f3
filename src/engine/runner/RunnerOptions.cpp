/*
 * Turns command-line words into RunnerOptions fields. parse walks the arguments once: it settles
 * the switches without a value, splits the other flags into name and value, then converts and
 * range-checks the value by name. Fields are written as each flag is accepted, so a repeated flag
 * overrides the earlier one, and a failed parse leaves the flags before the error applied. The
 * default size and the usage text come from the current AppIdentity.
 */
#include "engine/runner/RunnerOptions.h"

#include "engine/core/AppIdentity.h"

#include <charconv>

namespace engine {

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 4096;

template <class Number> bool parseWhole(const std::string& text, Number& out) {
    if (text.empty()) {
        return false;
    }
    // from_chars takes no blanks and no leading plus, reports overflow as an error, and refuses a
    // minus for unsigned types, which is why --seed needs no sign check. "12px" returns false but
    // may already have stored 12, so callers convert into a local first.
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

int RunnerOptions::defaultWidth() {
    return static_cast<int>(AppIdentity::current().frameSize.width);
}

int RunnerOptions::defaultHeight() {
    return static_cast<int>(AppIdentity::current().frameSize.height);
}

std::string RunnerOptions::usage() {
    const std::string name = AppIdentity::current().executableName;
    // Width of the text before the first bracket, so the continuation lines align under it: for a
    // name of three letters, 7 + 3 + 1 = 11 blanks.
    const std::string indent(std::string("usage: ").size() + name.size() + 1, ' ');
    return "usage: " + name + " [--headless] [--size WxH] [--lang ja|en] [--data DIR] [--assets DIR]\n" +
           indent + "[--frames N] [--seed N] [--now UNIX_SECONDS] [--script FILE]\n" + indent +
           "[--dump-tree FILE] [--screenshot FILE] [--zoom N]\n";
}

bool RunnerOptions::parseSize(const std::string& text, int& outWidth, int& outHeight) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    // "640x480" splits into "640" and "480". A missing side is empty and fails, and "640x480x2"
    // fails because "480x2" is not a whole number.
    if (!parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h)) {
        return false;
    }
    // Both limits are inclusive: 64 passes and 63 does not. The outputs are written only after
    // this check, so a refused size keeps the caller's values.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) {
        return false;
    }
    outWidth = w;
    outHeight = h;
    return true;
}

RunnerOptions::ParseResult RunnerOptions::parse(const std::vector<std::string>& args) {
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--headless") {
            headless = true;
            headlessAsked = true;
            continue;
        }
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on, so a bad flag after --help still gives an error, with showHelp
            // already set.
            showHelp = true;
            continue;
        }
        // Every other flag takes one value: "--flag VALUE" or "--flag=VALUE".
        std::string name = flag;
        std::string value;
        size_t equals = flag.find('=');
        bool hasValue = false;
        // The split is at the first '=', so "--data=a=b" gives the value "a=b". "--data=" has a
        // value that is empty and does not take the next argument.
        if (flag.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = flag.substr(0, equals);
            value = flag.substr(equals + 1);
            hasValue = true;
        }
        // Names are checked before a value is fetched, so an unknown flag at the end is reported
        // as unknown rather than as lacking a value. A new flag needs an entry here and a branch
        // in the chain below.
        static const char* const kValueFlags[] = {"--size",      "--lang",       "--data", "--assets",
                                                  "--frames",    "--seed",       "--now",  "--script",
                                                  "--dump-tree", "--screenshot", "--zoom"};
        bool known = false;
        for (const char* candidate : kValueFlags) {
            known = known || name == candidate;
        }
        if (!known) {
            result.error = "unknown flag " + flag;
            return result;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            // The next word is taken as it stands, even with a leading dash, so "--now -5" reaches
            // the number parser. The increment keeps the loop from reading the value as a flag.
            value = args[++i];
        }

        if (name == "--size") {
            if (!parseSize(value, width, height)) {
                result.error = "--size needs WxH with each side from " + std::to_string(kMinSide) + " to " +
                               std::to_string(kMaxSide) + " pixels, got \"" + value + "\"";
                return result;
            }
        } else if (name == "--lang") {
            if (value != "ja" && value != "en") {
                result.error = "--lang needs ja or en, got \"" + value + "\"";
                return result;
            }
            language = value;
        } else if (name == "--data") {
            dataDir = value;
        } else if (name == "--assets") {
            assetDir = value;
        } else if (name == "--frames") {
            int64_t n = 0;
            if (!parseWhole(value, n) || n < 0) {
                result.error = "--frames needs a whole number of frames (0 or more), got " + value;
                return result;
            }
            frames = n;
        } else if (name == "--seed") {
            uint64_t n = 0;
            if (!parseWhole(value, n)) {
                result.error = "--seed needs a whole number (0 or more), got " + value;
                return result;
            }
            seed = n;
        } else if (name == "--now") {
            int64_t n = 0;
            // There is no sign check as there is for --frames: negative seconds are accepted.
            if (!parseWhole(value, n)) {
                result.error = "--now needs Unix seconds, got " + value;
                return result;
            }
            nowUnixSeconds = n;
        } else if (name == "--script") {
            scriptFile = value;
        } else if (name == "--dump-tree") {
            dumpTreeFile = value;
        } else if (name == "--screenshot") {
            screenshotFile = value;
        } else if (name == "--zoom") {
            int n = 0;
            // Zero is allowed because it selects fitting the display; kMaxZoom itself is still
            // valid.
            if (!parseWhole(value, n) || n < 0 || n > kMaxZoom) {
                result.error = "--zoom needs a whole number from 0 (fit the display) to " +
                               std::to_string(kMaxZoom) + ", got " + value;
                return result;
            }
            windowZoom = n;
        }
    }
    result.ok = true;
    return result;
}

} // namespace engine

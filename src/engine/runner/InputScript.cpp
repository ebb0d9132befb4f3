/*
 * Turns script text into a list of events in frame order. parse cuts the text into lines, hands
 * those that are neither blank nor comments to parseLine, and sorts the events once all the text
 * is read. parseLine takes words off the front of a shrinking view, so frame number, verb and
 * arguments must be read in that order, and whatever is left over is an error. The first bad line
 * ends the parse and throws away the events gathered so far.
 */
#include "engine/runner/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr std::pair<KeyCode, const char*> kKeyNames[] = {
    {KeyCode::Back, "Back"}, {KeyCode::Enter, "Enter"}, {KeyCode::Space, "Space"},
    {KeyCode::Left, "Left"}, {KeyCode::Right, "Right"}, {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"}, {KeyCode::Tab, "Tab"},     {KeyCode::Delete, "Delete"},
    {KeyCode::Home, "Home"}, {KeyCode::End, "End"},     {KeyCode::Menu, "Menu"},
};

constexpr std::pair<const char*, ScriptEvent::Kind> kVerbs[] = {
    {"down", ScriptEvent::Kind::Down},
    {"move", ScriptEvent::Kind::Move},
    {"up", ScriptEvent::Kind::Up},
    {"tap", ScriptEvent::Kind::Tap},
    {"tap-path", ScriptEvent::Kind::TapPath},
    {"back", ScriptEvent::Kind::Back},
    {"background", ScriptEvent::Kind::Background},
    {"foreground", ScriptEvent::Kind::Foreground},
    {"screenshot", ScriptEvent::Kind::Screenshot},
    {"dump", ScriptEvent::Kind::Dump},
    {"key", ScriptEvent::Kind::Key},
    {"text", ScriptEvent::Kind::Text},
    {"wait-http", ScriptEvent::Kind::WaitHttp},
};

bool isSpace(char ch) {
    // '\r' counts as a blank so that files with CRLF line ends parse like LF ones; '\n' is absent
    // because parse has already split on it.
    return ch == ' ' || ch == '\t' || ch == '\r';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// Splits off the first word of `rest` (which then holds what follows it, leading blanks removed).
std::string_view nextWord(std::string_view& rest) {
    // When only blanks are left, the result is an empty word, which callers take as a missing
    // argument.
    rest = trim(rest);
    size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) {
        ++end;
    }
    std::string_view word = rest.substr(0, end);
    rest = trim(rest.substr(end));
    return word;
}

bool parseFloat(std::string_view word, float& out) {
    if (word.empty()) {
        return false;
    }
    // std::from_chars accepts a leading minus but no plus, so the plus is dropped first to let
    // "+5" through.
    if (word.front() == '+') {
        word.remove_prefix(1);
    }
    auto result = std::from_chars(word.data(), word.data() + word.size(), out);
    // The pointer check rejects a partly numeric word such as "12px", and isfinite rejects "inf"
    // and "nan", which from_chars itself accepts.
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(out);
}

enum class Arguments { None, Point, Word, Rest };

Arguments argumentsOf(ScriptEvent::Kind kind) {
    switch (kind) {
    case ScriptEvent::Kind::Down:
    case ScriptEvent::Kind::Move:
    case ScriptEvent::Kind::Up:
    case ScriptEvent::Kind::Tap:
        return Arguments::Point;
    case ScriptEvent::Kind::TapPath:
    case ScriptEvent::Kind::Screenshot:
    case ScriptEvent::Kind::Dump:
    case ScriptEvent::Kind::Key:
        return Arguments::Word;
    case ScriptEvent::Kind::Text:
        return Arguments::Rest;
    // Kinds that land here take no arguments. A new kind that does take some needs its own case,
    // or parseLine reports them as unexpected text.
    default:
        return Arguments::None;
    }
}

/// Fills `event` from one non-empty line; returns "" or what is wrong.
std::string parseLine(std::string_view line, ScriptEvent& event) {
    std::string_view rest = line;
    std::string_view frameWord = nextWord(rest);
    // "12a" stops at the 'a' and fails the pointer check; "-1" converts but fails the sign check.
    // A plus sign is refused here, unlike in coordinates.
    auto frameResult = std::from_chars(frameWord.data(), frameWord.data() + frameWord.size(), event.frame);
    if (frameResult.ec != std::errc() || frameResult.ptr != frameWord.data() + frameWord.size() ||
        event.frame < 0) {
        return "expected a frame number (0 or more) first, got \"" + std::string(frameWord) + "\"";
    }
    std::string_view verb = nextWord(rest);
    auto found =
        std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const auto& v) { return verb == v.first; });
    if (found == std::end(kVerbs)) {
        return verb.empty() ? "missing event after the frame number"
                            : "unknown event \"" + std::string(verb) + "\"";
    }
    event.kind = found->second;
    switch (argumentsOf(event.kind)) {
    case Arguments::None:
        break;
    case Arguments::Point: {
        float x = 0;
        float y = 0;
        // || evaluates left to right, so X is taken off `rest` before Y. With a missing number
        // nextWord gives an empty word, which parseFloat refuses.
        if (!parseFloat(nextWord(rest), x) || !parseFloat(nextWord(rest), y)) {
            return std::string(verb) + " needs two numbers X Y";
        }
        event.point = Vec2(x, y);
        break;
    }
    case Arguments::Word:
        event.argument = std::string(nextWord(rest));
        if (event.argument.empty()) {
            return std::string(verb) + " needs an argument";
        }
        // For a key, the name stays in `argument` while the code goes to `key`.
        if (event.kind == ScriptEvent::Kind::Key &&
            !InputScript::keyCodeFromName(event.argument, event.key)) {
            return "unknown key \"" + event.argument + "\"";
        }
        break;
    case Arguments::Rest:
        // nextWord has already trimmed both ends of `rest`, so only inner blanks survive: "5 text
        // a  b " types "a  b". Emptying `rest` keeps the leftover check below from rejecting the
        // text.
        event.argument = std::string(rest);
        rest = {};
        if (event.argument.empty()) {
            return "text needs the text to type";
        }
        break;
    }
    // Catches surplus words, for example "now" in "3 back now".
    if (!rest.empty()) {
        return "unexpected \"" + std::string(rest) + "\" at the end";
    }
    return "";
}

} // namespace

bool InputScript::keyCodeFromName(std::string_view name, KeyCode& out) {
    for (const auto& [code, keyName] : kKeyNames) {
        std::string_view candidate(keyName);
        // Sizes are compared first because std::equal reads as many characters of `name` as the
        // candidate has. `out` is left alone when nothing matches.
        if (candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(), [](char a, char b) {
                // std::tolower is undefined for negative values, hence the casts to unsigned char.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            out = code;
            return true;
        }
    }
    return false;
}

const char* InputScript::keyCodeName(KeyCode key) {
    for (const auto& [code, keyName] : kKeyNames) {
        if (code == key) {
            return keyName;
        }
    }
    // "None" is not in the table, so keyCodeFromName does not turn it back into a code.
    return "None";
}

InputScript::Result InputScript::parse(std::string_view text) {
    Result result;
    int lineNumber = 0;
    size_t start = 0;
    // For the last line `end` is the text size, so `start` becomes size + 1 and the loop stops.
    // Empty text makes one pass over a blank line and gives an ok result without events.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before the skip below, so that blank and comment lines keep the numbers in step
        // with the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        ScriptEvent event;
        event.line = lineNumber;
        std::string problem = parseLine(line, event);
        if (!problem.empty()) {
            result.errorLine = lineNumber;
            result.error = "line " + std::to_string(lineNumber) + ": " + problem;
            result.events.clear();
            return result;
        }
        result.events.push_back(std::move(event));
    }
    // The sort has to be stable: a "down" and an "up" on the same frame must stay in file order.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    result.ok = true;
    return result;
}

} // namespace engine

#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Platform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One line of a --script file: something to do just before the given frame runs.
struct ScriptEvent {
    enum class Kind {
        Down,       ///< touch began at `point`
        Move,       ///< touch moved to `point`
        Up,         ///< touch ended at `point`
        Tap,        ///< began and ended at `point` in the same frame
        TapPath,    ///< tap at the centre of the node at dump path `argument`
        Back,       ///< the device back key, pressed and released
        Background, ///< the app goes to the background
        Foreground, ///< the app comes back
        Screenshot, ///< a PNG of this frame to file `argument`
        Dump,       ///< the tree dump of this frame to file `argument`
        Key,        ///< `key` pressed and released
        Text,       ///< `argument` typed into the focused edit box
        WaitHttp,   ///< hold the loop until no HTTP request is in flight
    };

    int64_t frame = 0; ///< 0 is the first frame
    Kind kind = Kind::Tap;
    Vec2 point;           ///< window points, origin bottom-left
    std::string argument; ///< path, file name or typed text
    KeyCode key = KeyCode::None;
    int line = 0; ///< 1-based line in the script file
};

/// The --script file format, one event a line: "<frame> <verb> [arguments]". Verbs: down X Y, move X Y,
/// up X Y, tap X Y, tap-path P, back, background, foreground, screenshot FILE, dump FILE, key NAME,
/// text STRING (the rest of the line), wait-http. Numbers use '.' as decimal point whatever the locale.
/// Blank lines and lines starting with '#' are skipped. Events come out in frame order; lines of one
/// frame keep their order in the file.
class InputScript {
public:
    struct Result {
        bool ok = false;
        std::vector<ScriptEvent> events;
        int errorLine = 0; ///< 1-based line of the first malformed line
        std::string error; ///< "line N: what is wrong"
    };

    static Result parse(std::string_view text);

    /// KeyCode by the name the keyboard listener reports ("Back", "Enter", ...; any case).
    static bool keyCodeFromName(std::string_view name, KeyCode& out);
    static const char* keyCodeName(KeyCode key);
};

} // namespace engine

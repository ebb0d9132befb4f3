#pragma once

#include <functional>
#include <string>

namespace engine {

class JsonWriter;

/// The blocks of the `app` object in the runner's tree dump (--dump-tree and the script's dump
/// lines). Any module may add one: the audio engine its state under "audio", the host stand-ins their
/// journal under "host", the game its own fields. A section writes exactly one JSON value (usually an
/// object); the dump writes the key. Sections appear in the order they were first added; adding a
/// name again replaces its writer in place. Main thread only.
class DumpSections {
public:
    using Writer = std::function<void(JsonWriter&)>;

    static void add(const std::string& name, Writer writer);
    static void remove(const std::string& name);
    /// Forget every section (the runner does it at exit; tests start clean with it).
    static void clear();
    static bool has(const std::string& name);

    /// Writes `"name": value` for every section into the object `writer` is in.
    static void writeAll(JsonWriter& writer);
};

} // namespace engine

#pragma once

#include "engine/host/DesktopJavaBridge.h"

namespace engine {

class JsonWriter;

/// The host services an application supplies to the runner: the stand-ins of its own Java side,
/// its store plugin, the settings they read. The application hands one to AppRunner with its
/// identity; the runner starts it once the main loop exists, puts its state in the run's dump under
/// "host", and stops it at teardown (after the scene and HTTP, before audio). Without one the runner
/// starts no host services and the dump has no "host" section. Main thread only.
class HostProvider {
public:
    virtual ~HostProvider() = default;

    /// Starts the services. `poster` hands a task to the main loop from any thread; it stays usable
    /// until stop() returns.
    virtual void start(HostPoster poster) = 0;
    /// Writes the services' state as exactly one JSON value (the runner writes the key).
    virtual void writeDump(JsonWriter& writer) const = 0;
    /// Ends the services; start() may be called again afterwards.
    virtual void stop() = 0;
};

} // namespace engine

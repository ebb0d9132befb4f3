#pragma once

namespace engine {

/// Keeps SDL's video subsystem, and the OpenGL and system libraries it loaded, in memory until the
/// process ends. Mesa and the desktop-bus client keep allocations for as long as they are loaded;
/// unloading them with the last window left those allocations without an owner or a name, and the
/// leak checker reported them against an unknown module. Call after the video subsystem is up with
/// the driver the process uses; later calls do nothing. Main thread only.
void keepVideoLoadedUntilExit();

} // namespace engine

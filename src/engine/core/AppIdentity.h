#pragma once

#include "engine/core/Geometry.h"

#include <string>

namespace engine {

/// Who the running application is: the names and defaults the engine needs but must not know on its
/// own. The application's `main` hands its identity to the runner (AppRunner), tests to the test
/// driver; without one the neutral defaults below hold.
///
/// Set it before the engine starts (the runner and the test driver do): the file service, the log,
/// the key-value store, the platforms and the runner read it when they start. Main thread only;
/// read-only once the engine runs.
struct AppIdentity {
    /// The name shown to people: the window title.
    std::string displayName = "Engine Application";
    /// The program's name in the usage text.
    std::string executableName = "engine-app";
    /// The writable folder's name under $XDG_DATA_HOME (or ~/.local/share).
    std::string dataFolderName = "engine-app";
    /// Prefix of the environment variables the engine reads: PREFIX_DATA_DIR, PREFIX_LOG.
    std::string environmentPrefix = "ENGINE";
    /// The frame size in pixels of a run that names none, of the null platform and the test driver.
    Size frameSize{480.0f, 800.0f};
    /// The first line of the key-value store's file; a file with another first line is not read.
    std::string settingsHeader = "# engine settings 1";

    /// The value of the environment variable PREFIX_`name`, or "" when it is unset.
    std::string environmentValue(const std::string& name) const;

    /// The identity in force (the neutral one until one is set).
    static const AppIdentity& current();
    /// Puts `identity` in force; PREFIX_LOG=debug lowers the log level to Debug at once.
    static void setCurrent(const AppIdentity& identity);
};

} // namespace engine

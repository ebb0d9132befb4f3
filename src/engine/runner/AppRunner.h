#pragma once

#include "engine/core/AppIdentity.h"
#include "engine/core/DumpSections.h"
#include "engine/host/HostProvider.h"
#include "engine/runner/InputScript.h"
#include "engine/runner/RunnerOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Application;
class Director;
class JsonWriter;
class Platform;

/// Runs an application the way the executable does: puts the application's identity in force
/// (AppIdentity: its names, data folder, environment prefix and frame size), parses the flags
/// (RunnerOptions), sets up files,
/// clock, platform, Director, audio and HTTP, calls Application::launch(), then runs the frame loop
/// until the window closes or --frames N frames have run, and writes the --screenshot and
/// --dump-tree files at exit.
///
/// The loop: every pass is exactly 1/60 s. Headless (or on any platform that is not real-time) with
/// --frames, passes run back to back with no sleeping; in a window, or headless without --frames, an
/// accumulator on the wall clock paces them to 60 a second, with at most 4 catch-up passes per wakeup
/// (the rest of a backlog is dropped). In the back-to-back loop each pass also waits for the screen
/// captures still encoding (ScreenCapture), so a capture's completion runs in the pass after the one
/// that drew it, however fast the machine. SIGINT and SIGTERM end the run at the next frame boundary as a
/// closed window does: the settings store is flushed and the --screenshot and --dump-tree files are
/// written.
///
/// Script events for frame F are fed just before pass F through the Director's InputSink (the real
/// dispatch path); `screenshot` and `dump` lines of frame F capture the state after pass F. A dump's
/// `frame` is the number of passes the script has counted: F + 1 for a dump line of frame F, N at
/// exit after --frames N. Script frames count passes while the app is in the background too (the
/// Director's loop is stopped then, but the runner still counts the passes it was asked for).
///
/// Exit codes from run(): 0 when the run ended normally (also when the game logged errors), 1 when the
/// application failed to launch, 2 when the runner itself failed (bad flags, unreadable or malformed
/// script, an output file that cannot be written). Main thread only.
class AppRunner {
public:
    using PlatformFactory = std::function<std::unique_ptr<Platform>(const RunnerOptions&)>;
    /// Saves RGBA8 pixels (rows top first) as a PNG; false on failure.
    using ImageSaver =
        std::function<bool(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)>;

    /// Puts `identity` in force (AppIdentity::setCurrent) before anything reads it: the game's
    /// `main` hands over its own; by default the one already in force stays.
    explicit AppRunner(const AppIdentity& identity = AppIdentity::current());
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    /// Parses argv (argv[0] is skipped). False when the flags are unusable (logged).
    bool parseArguments(int argc, char** argv);
    bool parseArguments(const std::vector<std::string>& args);
    const RunnerOptions& options() const { return options_; }
    RunnerOptions& options() { return options_; }

    /// Asset roots to try, in order, when --assets is not given; the first existing folder wins
    /// (the executable passes its build-tree and install folders).
    void setDefaultAssetRoots(std::vector<std::string> roots) { defaultAssetRoots_ = std::move(roots); }
    /// Replaces the built-in platform choice (tests, or a module that brings its own window).
    void setPlatformFactory(PlatformFactory factory) { platformFactory_ = std::move(factory); }
    /// Lines printed after the runner's usage text (the flags the executable takes itself).
    void setExtraUsage(std::string text) { extraUsage_ = std::move(text); }
    /// The host services the application supplies (see HostProvider): started with each run once
    /// the main loop exists, dumped under "host", stopped at teardown. The runner owns it; without
    /// one a run has no host services.
    void setHostProvider(std::unique_ptr<HostProvider> provider) { hostProvider_ = std::move(provider); }
    /// How screenshots are written; without one, a screenshot is logged as impossible.
    void setImageSaver(ImageSaver saver) { imageSaver_ = std::move(saver); }

    /// Runs `app` to the end; see the class comment for the exit codes.
    int run(Application& app);

    /// The --seed of the current or last run, for the game's random source (nullopt: self-seeded).
    static std::optional<uint64_t> seed();
    /// Adds a block to the dump's `app` object (see DumpSections).
    static void addDumpSection(const std::string& name, DumpSections::Writer writer) {
        DumpSections::add(name, std::move(writer));
    }

    /// The dump document of the current Director's state: `frame`, `app`, `scene`.
    static std::string dumpDocument();
    /// Writes dumpDocument() to `path`. False (logged) when the file cannot be written.
    static bool writeDump(const std::string& path);

private:
    struct Services;

    std::unique_ptr<Platform> makePlatform();
    bool loadScript();
    bool outputFilesUsable() const;
    void setUpFiles();
    void setUpServices(Director& director);
    void tearDown();
    void runFrame(Director& director);
    void feedEvent(Director& director, const ScriptEvent& event);
    void waitForHttp();
    bool saveScreenshot(Director& director, const std::string& path);
    bool writeOutputsAtExit(Director& director);

    RunnerOptions options_;
    bool parsed_ = false;
    std::vector<std::string> defaultAssetRoots_;
    PlatformFactory platformFactory_;
    ImageSaver imageSaver_;
    std::string extraUsage_;
    std::unique_ptr<HostProvider> hostProvider_;
    bool hostStarted_ = false;
    std::vector<ScriptEvent> script_;
    size_t nextEvent_ = 0;
    int64_t frame_ = 0;
    bool inBackground_ = false;
    bool failed_ = false;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Services> services_;
};

} // namespace engine

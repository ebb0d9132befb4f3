#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The executable's flags, parsed. See README.md for what each one means.
struct RunnerOptions {
    static constexpr int kMaxZoom = 16;
    /// The frame size without --size (or with a bad one): the AppIdentity's, in pixels.
    static int defaultWidth();
    static int defaultHeight();

    bool headless = false;      ///< --headless (also chosen when there is no display)
    bool headlessAsked = false; ///< the flag itself was given
    int width = defaultWidth(); ///< --size WxH, frame pixels
    int height = defaultHeight();
    std::string language;                  ///< --lang ("" = from the environment)
    std::string dataDir;                   ///< --data ("" = the default writable folder)
    std::string assetDir;                  ///< --assets ("" = the built-in default)
    std::optional<int64_t> frames;         ///< --frames N: run N frames, then exit 0
    std::optional<uint64_t> seed;          ///< --seed N
    std::optional<int64_t> nowUnixSeconds; ///< --now UNIX_SECONDS
    std::string scriptFile;                ///< --script FILE
    std::string dumpTreeFile;              ///< --dump-tree FILE
    std::string screenshotFile;            ///< --screenshot FILE
    int windowZoom = 0;                    ///< --zoom N: window pixels per frame pixel (0 = fit the display)
    bool showHelp = false;                 ///< --help

    struct ParseResult {
        bool ok = false;
        std::string error; ///< what is wrong, for the log and the exit code
    };

    /// Parse the arguments after the program name. An unknown flag, a missing value or a bad value
    /// (a size outside 64..4096 a side, a language other than ja or en, a bad number) is an error.
    ParseResult parse(const std::vector<std::string>& args);

    /// The usage text for --help, under the AppIdentity's executable name.
    static std::string usage();

    /// "WxH" with both parts in 64..4096 pixels; false otherwise.
    static bool parseSize(const std::string& text, int& width, int& height);
};

} // namespace engine

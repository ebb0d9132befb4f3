#pragma once

/// The application's fields in the tree dump's `app` object: posAdjust, contentScaleFactor,
/// isJapanese, isMusic, currentChallengeStageInfo and searchPaths (in order), each its own section.
class AppDumpSection {
public:
    /// Adds (or replaces) the fields' sections; the launch does it.
    static void registerSection();
};

#pragma once

#include <functional>

/// Kinds of interstitial ads; none changes what the manager does.
enum InterstitialLauncherType {
    INTERSTITIAL_LAUNCHER_DEFAULT = 0,
};

/// The one object screens ask for ads. No ad is shown in this game: the manager only ever hides
/// the banner, and its other requests show nothing. Lives for the whole process. Main thread only.
class AdManager {
public:
    static AdManager* getInstance();

    /// Asks the ad module to hide its banner view (nothing when the module lacks it).
    void hiddenBannerAdfuri();
    /// Prepares nothing and makes no call; false.
    bool createMovie();
    /// Shows nothing; false.
    bool showBannerAdfuri();
    /// Plays nothing and never calls `onDone`; false.
    bool showMovie(const std::function<void()>& onDone);
    void showInterstitialAdfuri(InterstitialLauncherType type);
    void showInterstitialAdfuriClear();

private:
    AdManager() = default;
};

#pragma once

/// The bridge to the ad module's interstitial (a full-screen ad between screens). Its class path
/// is the deployment's javaClasses.interstitial; a module without the methods makes the calls do
/// nothing. Nothing in the game shows one. Main thread only.
class IntersAd {
public:
    /// The process-wide bridge, made on first use.
    static IntersAd* sharedIntersAd();

    /// Asks the module to prepare an interstitial for the ad spot `spotId` (null: ""); the two ints
    /// are passed on unchanged.
    void createInterstitial(const char* spotId, int first, int second);
    void showInterstitialView();
    /// Nothing to load or release on this side.
    void load() {}
    void release() {}

private:
    IntersAd() = default;

    static IntersAd* m_mySingleton;
};

#pragma once

/// The bridge to the ad module's banner view: each operation is one static call on the banner class
/// of the deployment settings; a class or method the host lacks makes it do nothing. Main thread
/// only.
class BannerAd {
public:
    /// The process-wide instance, made on first use (the operations need none).
    static BannerAd* sharedBannerAd();

    /// Creates the banner for ad spot `spotId` (null is sent as "").
    static void createAdView(const char* spotId);
    static void showAdView();
    static void hideAdView();
    static void pauseAdView();
    static void resumeAdView();
    /// Nothing to load or release on this side.
    static void load() {}
    static void release() {}

private:
    BannerAd() = default;
    static BannerAd* m_mySingleton;
};

#pragma once

#include <array>
#include <cstddef>
#include <string>

/// The values that differ per deployment: service ids, web addresses, ad spots, Java class paths,
/// the store plugin and its key, server addresses, and the desktop stand-ins' switches. Read from one
/// JSON file through the engine's JsonSettings (config/deployment.json by default; see
/// deployment.sample.json and DEPLOYMENT.md beside this header). Defaults are empty or placeholders
/// under example.invalid: nothing real is built in.
struct DeploymentSettings {
    static constexpr size_t kAchievementCount = 13;
    static constexpr size_t kLeaderboardCount = 4;
    static constexpr size_t kWebPageCount = 8;
    static constexpr size_t kProductCount = 6;
    static constexpr const char* kDefaultPath = "config/deployment.json";

    std::array<std::string, kAchievementCount> achievementIds{};
    /// Boards 2 and 3 have no id by default, so nothing is posted to them.
    std::array<std::string, kLeaderboardCount> leaderboardIds{};
    /// 0 store page, 1-2 the game's site, 3-6 product pages, 7 fan support.
    std::array<std::string, kWebPageCount> webPages{
        "https://example.invalid/store",     "https://example.invalid/site",
        "https://example.invalid/site",      "https://example.invalid/product/1",
        "https://example.invalid/product/2", "https://example.invalid/product/3",
        "https://example.invalid/product/4", "https://example.invalid/support"};
    std::string shareLinkIosJapan = "https://example.invalid/share/ios-ja";
    std::string shareLinkIosOther = "https://example.invalid/share/ios";
    std::string shareLinkAndroid = "https://example.invalid/share/android";

    std::string storePluginName;
    /// The store's public key of the app (public, but still a deployment value).
    std::string storeAppKey;
    std::array<std::string, kProductCount> productIds{"quimbel_gold_0", "quimbel_gold_1", "quimbel_gold_2",
                                                      "quimbel_gold_3", "quimbel_gold_4", "quimbel_gold_5"};

    std::string bannerSpotId;
    std::string rewardedSpotId;
    std::string interstitialSpotId;
    std::string hostActivityClass = "example/fennaru/HostActivity";
    std::string bannerClass = "example/ads/BannerView";
    std::string rewardedClass = "example/ads/RewardedVideo";
    std::string interstitialClass = "example/ads/Interstitial";

    std::string eventServerUrl = "https://example.invalid/";
    std::string secondServerUrl = "https://example.invalid/";
    std::string webPictureUrl = "https://example.invalid/picture.png";

    std::string creditText;

    bool desktopSignedIn = false;
    bool desktopNetworkOnline = false;
    bool desktopScoresAnswer = false;
    bool desktopOpenBrowser = false;

    /// Parses a settings text. Missing keys keep their defaults; a value of the wrong type, an
    /// unknown key, an address that is not http or https (emptied) and invalid JSON (all defaults,
    /// with the position) each log one line.
    static DeploymentSettings fromJsonText(const std::string& text);
    /// Reads `path` through FileUtils; a missing file gives the defaults and one line.
    static DeploymentSettings loadFile(const std::string& path = kDefaultPath);
    /// The settings as the file format writes them (round-trips through fromJsonText).
    std::string toJsonText() const;
};

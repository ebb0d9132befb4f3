/*
 * Converts the deployment settings between JSON text and the struct. A single table, layout, ties
 * each key to its field, and both reading and writing go through it, so a key added there works in
 * both directions. loadFile fetches the text and hands it to fromJsonText, which fills a
 * default-constructed object in place.
 */
#include "game/host/DeploymentSettings.h"

#include "engine/host/JsonSettings.h"

namespace {

using engine::JsonSettings;
constexpr const char* kWhat = "deployment settings";

/// The keys of the file, each bound to its field of `s`.
JsonSettings::Layout layout(DeploymentSettings& s) {
    using J = JsonSettings;
    // The entries are bound to the fields of s itself, so s must outlive the returned layout.
    return {
        {"",
         {J::texts("achievementIds", s.achievementIds), J::texts("leaderboardIds", s.leaderboardIds),
          J::addresses("webPages", s.webPages), J::text("creditText", s.creditText)}},
        {"shareLinks",
         {J::address("iosJapan", s.shareLinkIosJapan), J::address("iosOther", s.shareLinkIosOther),
          J::address("android", s.shareLinkAndroid)}},
        {"store",
         {J::text("pluginName", s.storePluginName), J::text("appKey", s.storeAppKey),
          J::texts("productIds", s.productIds)}},
        {"ads",
         {J::text("bannerSpotId", s.bannerSpotId), J::text("rewardedSpotId", s.rewardedSpotId),
          J::text("interstitialSpotId", s.interstitialSpotId)}},
        {"javaClasses",
         {J::text("hostActivity", s.hostActivityClass), J::text("banner", s.bannerClass),
          J::text("rewarded", s.rewardedClass), J::text("interstitial", s.interstitialClass)}},
        {"servers",
         {J::address("eventBase", s.eventServerUrl), J::address("second", s.secondServerUrl),
          J::address("webPicture", s.webPictureUrl)}},
        {"desktop",
         {J::flag("signedIn", s.desktopSignedIn), J::flag("networkOnline", s.desktopNetworkOnline),
          J::flag("scoresAnswer", s.desktopScoresAnswer), J::flag("openBrowser", s.desktopOpenBrowser)}},
    };
}

} // namespace

DeploymentSettings DeploymentSettings::fromJsonText(const std::string& text) {
    DeploymentSettings settings;
    // Reading writes through the layout into settings, which already holds the defaults; a key
    // that is absent from the text therefore needs no handling here.
    JsonSettings::read(text, layout(settings), kWhat);
    return settings;
}

DeploymentSettings DeploymentSettings::loadFile(const std::string& path) {
    std::optional<std::string> text = JsonSettings::loadText(path, kWhat);
    return text ? fromJsonText(*text) : DeploymentSettings();
}

std::string DeploymentSettings::toJsonText() const {
    // The layout needs non-const fields, which a const method cannot offer, so it is bound to a
    // copy.
    DeploymentSettings copy = *this;
    return JsonSettings::write(layout(copy));
}

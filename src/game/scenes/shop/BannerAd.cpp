/*
 * Forwards each banner operation to a static Java method that returns nothing, so callers get no
 * result. All go through callBanner, and no banner state is kept here.
 */
#include "game/scenes/shop/BannerAd.h"

#include "engine/host/JavaBridge.h"
#include "game/host/HostServices.h"
#include "game/host/JavaMethods.h"

BannerAd* BannerAd::m_mySingleton = nullptr;

namespace {

// The class name is read from the settings at each call, so nothing has to be set up beforehand.
void callBanner(const engine::JavaMethod& method, const std::vector<engine::JavaArg>& args = {}) {
    HostServices* host = HostServices::getInstance();
    host->javaBridge().callStaticVoid(host->settings().bannerClass, method.name, method.signature, args);
}

} // namespace

BannerAd* BannerAd::sharedBannerAd() {
    // The check takes no lock, which is why first use belongs on the main thread.
    if (!m_mySingleton) {
        m_mySingleton = new BannerAd(); // kept for the process
    }
    return m_mySingleton;
}

void BannerAd::createAdView(const char* spotId) {
    callBanner(java_methods::kCreateAdView, {engine::JavaBridge::text(spotId)});
}

void BannerAd::showAdView() {
    callBanner(java_methods::kShowAdView);
}

void BannerAd::hideAdView() {
    callBanner(java_methods::kHideAdView);
}

void BannerAd::pauseAdView() {
    callBanner(java_methods::kPauseAdView);
}

void BannerAd::resumeAdView() {
    callBanner(java_methods::kResumeAdView);
}

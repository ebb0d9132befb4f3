/*
 * Forwards interstitial requests to static Java methods through the host's bridge. Both requests
 * read the class path from the host settings at the moment of the call, so the shared object holds
 * no state of its own.
 */
#include "game/scenes/retired/IntersAd.h"

#include "engine/host/JavaBridge.h"
#include "game/host/HostServices.h"
#include "game/host/JavaMethods.h"

IntersAd* IntersAd::m_mySingleton = nullptr;

namespace {

// `args` must match the parameters in `method.signature` in number and order; showInterstitialView
// relies on the empty default.
void callInterstitial(const engine::JavaMethod& method, const std::vector<engine::JavaArg>& args = {}) {
    HostServices* host = HostServices::getInstance();
    host->javaBridge().callStaticVoid(host->settings().interstitialClass, method.name, method.signature,
                                      args);
}

} // namespace

IntersAd* IntersAd::sharedIntersAd() {
    if (!m_mySingleton) {
        m_mySingleton = new IntersAd(); // lives for the whole process, like the other bridges
    }
    return m_mySingleton;
}

void IntersAd::createInterstitial(const char* spotId, int first, int second) {
    callInterstitial(java_methods::kCreateInterstitial, {engine::JavaBridge::text(spotId), first, second});
}

void IntersAd::showInterstitialView() {
    callInterstitial(java_methods::kShowInterstitialView);
}

#include "game/scenes/shop/AdManager.h"

#include "game/host/HostServices.h"
#include "game/host/JavaMethods.h"

AdManager* AdManager::getInstance() {
    static AdManager* instance = new AdManager(); // never destroyed, like the process's other services
    return instance;
}

void AdManager::hiddenBannerAdfuri() {
    HostServices* host = HostServices::getInstance();
    const engine::JavaMethod& method = java_methods::kHideAdView;
    host->javaBridge().callStaticVoid(host->settings().bannerClass, method.name, method.signature);
}

bool AdManager::createMovie() {
    return false;
}

bool AdManager::showBannerAdfuri() {
    return false;
}

bool AdManager::showMovie(const std::function<void()>& onDone) {
    (void)onDone;
    return false;
}

void AdManager::showInterstitialAdfuri(InterstitialLauncherType type) {
    (void)type;
}

void AdManager::showInterstitialAdfuriClear() {}

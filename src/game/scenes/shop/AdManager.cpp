/*
 * Passes the request to hide the banner on to BannerAd and answers all others with false or
 * nothing. Code that passes onDone to showMovie must continue on the false result instead of
 * waiting.
 */
#include "game/scenes/shop/AdManager.h"

#include "game/scenes/shop/BannerAd.h"

AdManager* AdManager::getInstance() {
    static AdManager* instance = new AdManager(); // never destroyed, like the process's other services
    return instance;
}

void AdManager::hiddenBannerAdfuri() {
    BannerAd::hideAdView();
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

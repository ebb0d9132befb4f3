/*
 * Answers the ad network's Java calls on a desktop by changing flags instead of showing ads. The
 * constructor installs a handler on the bridge for each method, and a later call from the game
 * lands in that lambda, which updates the members that the accessors read back. The create
 * handlers set the flags that the show handlers depend on: a show before its create leaves the
 * banner hidden, counts no interstitial and answers false for the movie.
 */
#include "game/host/AdModuleStandIn.h"

#include "game/host/JavaMethods.h"

#include <thread>

namespace {

using Answer = engine::DesktopJavaBridge::Answer;

std::string firstText(const std::vector<engine::JavaArg>& args) {
    return args.empty() ? std::string() : engine::DesktopJavaBridge::argumentText(args[0]);
}

} // namespace

// The handlers capture this, so the object must stay at one address and must outlive every call
// made through the bridge.
AdModuleStandIn::AdModuleStandIn(engine::DesktopJavaBridge& bridge, const DeploymentSettings& settings)
    : bridge_(bridge), settings_(settings) {
    install();
}

void AdModuleStandIn::install() {
    namespace m = java_methods;
    auto on = [&](const std::string& classPath, const engine::JavaMethod& method,
                  engine::DesktopJavaBridge::Handler handler) {
        bridge_.setHandler(classPath, method.name, method.signature, std::move(handler));
    };
    const std::string& banner = settings_.bannerClass;
    on(banner, m::kCreateAdView, [this](const auto& args) {
        bannerCreated_ = true;
        bannerSpot_ = firstText(args);
        return Answer{};
    });
    on(banner, m::kShowAdView, [this](const auto&) {
        bannerVisible_ = bannerCreated_;
        return Answer{};
    });
    on(banner, m::kHideAdView, [this](const auto&) {
        bannerVisible_ = false;
        return Answer{};
    });
    on(banner, m::kPauseAdView, [this](const auto&) {
        bannerPaused_ = true;
        return Answer{};
    });
    on(banner, m::kResumeAdView, [this](const auto&) {
        bannerPaused_ = false;
        return Answer{};
    });

    const std::string& movie = settings_.rewardedClass;
    on(movie, m::kCreateMovie, [this](const auto& args) {
        movieCreated_ = true;
        movieSpot_ = firstText(args);
        return Answer{};
    });
    on(movie, m::kShowMovieReward, [this](const auto&) { return Answer{movieCreated_ && movieAnswer_, ""}; });

    const std::string& interstitial = settings_.interstitialClass;
    on(interstitial, m::kCreateInterstitial, [this](const auto&) {
        interstitialCreated_ = true;
        return Answer{};
    });
    on(interstitial, m::kShowInterstitialView, [this](const auto&) {
        // Only shows after a create are counted: show, create, show, show gives 2.
        interstitialShows_ += interstitialCreated_ ? 1 : 0;
        return Answer{};
    });
}

void AdModuleStandIn::simulateRewardCompleted() {
    const engine::JavaMethod& completed = java_methods::kVideoCompletedCallback;
    std::string classPath = settings_.rewardedClass;
    // The join keeps the by-reference captures valid, since classPath and completed stay in scope
    // for as long as the thread runs.
    std::thread([&] { bridge_.invokeNative(classPath, completed.name, completed.signature); }).join();
}

#pragma once

#include "engine/host/DesktopJavaBridge.h"
#include "game/host/DeploymentSettings.h"

#include <string>

/// The ad network's Java classes on a desktop, installed as bridge handlers: a banner (create, show,
/// hide, pause, resume kept as flags), a rewarded video (create; show answers a configured bool,
/// false by default and always false before create) and an interstitial (create, show). Nothing is
/// ever shown. Main thread only, except simulateRewardCompleted.
class AdModuleStandIn {
public:
    AdModuleStandIn(engine::DesktopJavaBridge& bridge, const DeploymentSettings& settings);

    bool bannerCreated() const { return bannerCreated_; }
    bool bannerVisible() const { return bannerVisible_; }
    bool bannerPaused() const { return bannerPaused_; }
    bool movieCreated() const { return movieCreated_; }
    bool interstitialCreated() const { return interstitialCreated_; }
    int interstitialShows() const { return interstitialShows_; }
    const std::string& bannerSpotId() const { return bannerSpot_; }
    const std::string& movieSpotId() const { return movieSpot_; }

    /// What showMovieReward answers once a movie was created.
    void setMovieAnswer(bool answer) { movieAnswer_ = answer; }

    /// The ad module reporting a rewarded video watched to the end: calls the native completion from
    /// a helper thread (joined before returning); the bridge runs it on the main loop at the next pass.
    /// With no completion registered it is ignored and logged.
    void simulateRewardCompleted();

private:
    void install();

    engine::DesktopJavaBridge& bridge_;
    DeploymentSettings settings_;
    bool bannerCreated_ = false;
    bool bannerVisible_ = false;
    bool bannerPaused_ = false;
    bool movieCreated_ = false;
    bool movieAnswer_ = false;
    bool interstitialCreated_ = false;
    int interstitialShows_ = 0;
    std::string bannerSpot_;
    std::string movieSpot_;
};

#pragma once

#include "engine/host/JavaBridge.h"

/// The Java methods the game calls, kept here for a later device port. Class paths are deployment
/// settings (DeploymentSettings, the javaClasses keys).
namespace java_methods {

using engine::JavaMethod;

// The host activity.
inline constexpr JavaMethod kLogin{"login", "()V"};
inline constexpr JavaMethod kIsSignIn{"isSignIn", "()Z"};
inline constexpr JavaMethod kShowScores{"showScores", "()Z"};
inline constexpr JavaMethod kPostAchievement{"postAchievement", "(Ljava/lang/String;I)V"};
inline constexpr JavaMethod kPostScore{"postScore", "(Ljava/lang/String;I)V"};
inline constexpr JavaMethod kSendScreen{"sendScreen", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod kSendEvent{"sendEvent",
                                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod kGetAppVersion{"getAppVersion", "()Ljava/lang/String;"};
inline constexpr JavaMethod kPostWithImage{"postWithImage", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr JavaMethod kPostWithImageSize{"postWithImageSize",
                                               "(Ljava/lang/String;Ljava/lang/String;FFFF)V"};
inline constexpr JavaMethod kShowWeb{"showWeb", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod kIsNetworkConected{"isNetworkConected", "()Z"};

// The ad module: banner class.
inline constexpr JavaMethod kCreateAdView{"createAdView", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod kShowAdView{"showAdView", "()V"};
inline constexpr JavaMethod kHideAdView{"hideAdView", "()V"};
inline constexpr JavaMethod kPauseAdView{"pauseAdView", "()V"};
inline constexpr JavaMethod kResumeAdView{"resumeAdView", "()V"};
// Rewarded-video class, with the native completion it calls back.
inline constexpr JavaMethod kCreateMovie{"createMovie", "(Ljava/lang/String;)V"};
inline constexpr JavaMethod kShowMovieReward{"showMovieReward", "()Z"};
inline constexpr JavaMethod kVideoCompletedCallback{"videoCompletedCallback", "()V"};
// Interstitial class.
inline constexpr JavaMethod kCreateInterstitial{"createInterstitial", "(Ljava/lang/String;II)V"};
inline constexpr JavaMethod kShowInterstitialView{"showInterstitialView", "()V"};

} // namespace java_methods

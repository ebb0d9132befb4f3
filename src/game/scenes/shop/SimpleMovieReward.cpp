/*
 * Forwards the rewarded-video calls to static Java methods, reading the class name from the
 * deployment settings at each call and the method names and signatures from java_methods.
 * createMovie() must come before showMovie(), because it both hooks up the completion callback and
 * asks for the video. The reward is recorded by that callback, not by the result of showMovie().
 */
#include "game/scenes/shop/SimpleMovieReward.h"

#include "engine/host/JavaBridge.h"
#include "game/data/UserDataController.h"
#include "game/host/HostServices.h"
#include "game/host/JavaMethods.h"

SimpleMovieReward* SimpleMovieReward::m_mySingleton = nullptr;

void videoCompletedCallback() {
    UserDataController::updateMovie(1);
}

SimpleMovieReward* SimpleMovieReward::sharedSimpleMovieReward() {
    if (!m_mySingleton) {
        m_mySingleton = new SimpleMovieReward(); // kept for the process
    }
    return m_mySingleton;
}

void SimpleMovieReward::createMovie(const char* spotId) {
    HostServices* host = HostServices::getInstance();
    const std::string& movieClass = host->settings().rewardedClass;
    const engine::JavaMethod& completed = java_methods::kVideoCompletedCallback;
    // Registered before the create call, so the callback is already bound when the Java side
    // starts work on the video.
    host->javaBridge().registerNative(movieClass, completed.name, completed.signature,
                                      videoCompletedCallback);
    const engine::JavaMethod& create = java_methods::kCreateMovie;
    host->javaBridge().callStaticVoid(movieClass, create.name, create.signature,
                                      {engine::JavaBridge::text(spotId)});
}

bool SimpleMovieReward::showMovie() {
    HostServices* host = HostServices::getInstance();
    const engine::JavaMethod& show = java_methods::kShowMovieReward;
    return host->javaBridge().callStaticBool(host->settings().rewardedClass, show.name, show.signature);
}

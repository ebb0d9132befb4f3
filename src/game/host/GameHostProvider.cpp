/*
 * Passes the runner's start, dump and stop on to the shared HostServices instance; a dump before
 * start would create and describe a default one.
 */
#include "game/host/GameHostProvider.h"

#include "game/host/DeploymentSettings.h"
#include "game/host/HostServices.h"

#include <memory>

void GameHostProvider::start(engine::HostPoster poster) {
    HostServices::setInstance(
        std::make_unique<HostServices>(DeploymentSettings::loadFile(), std::move(poster)));
}

void GameHostProvider::writeDump(engine::JsonWriter& writer) const {
    HostServices::getInstance()->writeDump(writer);
}

void GameHostProvider::stop() {
    HostServices::destroyInstance();
}

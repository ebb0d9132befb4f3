#pragma once

#include "engine/host/HostProvider.h"

/// The game's host services as the runner starts them: start() loads the deployment settings
/// (DeploymentSettings::loadFile) and puts a HostServices built from them in force, stop() takes it
/// away, and the dump is the services' journal. The game's `main` hands one to the runner. Main
/// thread only.
class GameHostProvider : public engine::HostProvider {
public:
    void start(engine::HostPoster poster) override;
    void writeDump(engine::JsonWriter& writer) const override;
    void stop() override;
};

#pragma once

#include "engine/host/DesktopJavaBridge.h"
#include "engine/host/HostJournal.h"
#include "engine/host/RecordingStorePlugin.h"
#include "game/host/AdModuleStandIn.h"
#include "game/host/DeploymentSettings.h"
#include "game/host/RecordingHost.h"

#include <memory>
#include <string>

namespace engine {
class JsonWriter;
}

/// Everything that stands in for the Java side of the app, built from the deployment settings and
/// injected at start-up: the bridge (with the host activity and ad module handlers), the store
/// plugin loader and the journal of every call. The game reaches it through getInstance(). Main
/// thread only, except where a member says otherwise.
class HostServices {
public:
    /// `poster` carries callbacks from other threads (rewarded-video completion, store results) to
    /// the main loop; it must be safe from any thread.
    HostServices(const DeploymentSettings& settings, engine::HostPoster poster);

    /// The instance set by the runner; made with default settings and no main loop when none is set.
    static HostServices* getInstance();
    static void setInstance(std::unique_ptr<HostServices> services);
    static void destroyInstance();

    const DeploymentSettings& settings() const { return settings_; }
    engine::JavaBridge& javaBridge() { return bridge_; }
    engine::DesktopJavaBridge& desktopBridge() { return bridge_; }
    engine::HostJournal& journal() { return journal_; }
    RecordingHost& host() { return host_; }
    AdModuleStandIn& ads() { return ads_; }
    /// The recording plugin, whether or not the settings load it.
    engine::RecordingStorePlugin& recordingStorePlugin() { return store_; }

    /// The plugin registered under `name`; null (logged) for "" or an unknown name. The store
    /// manager must work without one.
    engine::StorePlugin* loadStorePlugin(const std::string& name);

    /// Writes the journal as one JSON object value: {"calls": [{"target", "method", "signature",
    /// "args", "found"}...], "ads": {...}}. The caller writes the key ("host").
    void writeDump(engine::JsonWriter& writer) const;

private:
    DeploymentSettings settings_;
    engine::HostJournal journal_;
    engine::DesktopJavaBridge bridge_;
    RecordingHost host_;
    AdModuleStandIn ads_;
    engine::RecordingStorePlugin store_;
};

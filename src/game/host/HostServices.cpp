/*
 * Owns the desktop replacements for the Java side and hands them to the game through one shared
 * instance. Calls go through the bridge to the handlers of host_ and ads_, while store plugin
 * requests are answered here; both leave entries in the same journal, which writeDump turns into
 * JSON.
 */
#include "game/host/HostServices.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kTag = "host";

} // namespace

// Members are built in declaration order: the journal before the bridge and store that use it, and
// the bridge before the two objects that install handlers on it. Destruction runs in reverse, so
// the bridge outlives both. The poster is not moved, because two members need it.
HostServices::HostServices(const DeploymentSettings& settings, engine::HostPoster poster)
    : settings_(settings), bridge_(journal_, poster), host_(bridge_, settings_), ads_(bridge_, settings_),
      store_(journal_, poster) {}

HostServices* HostServices::getInstance() {
    auto& slot = engine::instanceSlot<HostServices>();
    if (!slot) {
        slot = std::make_unique<HostServices>(DeploymentSettings(), nullptr);
    }
    return slot.get();
}

void HostServices::setInstance(std::unique_ptr<HostServices> services) {
    // Assigning destroys the previous instance, so pointers obtained from getInstance() earlier
    // must not be kept across this call.
    engine::instanceSlot<HostServices>() = std::move(services);
}

void HostServices::destroyInstance() {
    engine::instanceSlot<HostServices>().reset();
}

engine::StorePlugin* HostServices::loadStorePlugin(const std::string& name) {
    // Journalled before the decision, so a refused name also leaves an entry, with found set to
    // false.
    journal_.append(engine::HostCall{
        "store", "loadPlugin", "", {name}, name == engine::RecordingStorePlugin::kPluginName});
    if (name == engine::RecordingStorePlugin::kPluginName) {
        // The plugin stays a member of this object; the caller must not delete it.
        return &store_;
    }
    ENGINE_LOG_INFO(kTag, "no store plugin named \"%s\"; the store is off", name.c_str());
    return nullptr;
}

void HostServices::writeDump(engine::JsonWriter& writer) const {
    writer.beginObject();
    writer.key("calls");
    writer.beginArray();
    for (const engine::HostCall& call : journal_.calls()) {
        writer.beginObject();
        writer.field("target", call.target);
        writer.field("method", call.method);
        writer.field("signature", call.signature);
        writer.key("args");
        writer.beginArray();
        for (const std::string& arg : call.args) {
            writer.value(arg);
        }
        writer.endArray();
        writer.field("found", call.found);
        writer.endObject();
    }
    writer.endArray();
    writer.key("ads");
    writer.beginObject();
    writer.field("bannerCreated", ads_.bannerCreated());
    writer.field("bannerVisible", ads_.bannerVisible());
    writer.field("bannerPaused", ads_.bannerPaused());
    writer.field("movieCreated", ads_.movieCreated());
    writer.field("interstitialShows", ads_.interstitialShows());
    writer.endObject();
    writer.endObject();
}

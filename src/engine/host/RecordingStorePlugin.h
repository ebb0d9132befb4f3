#pragma once

#include "engine/host/DesktopJavaBridge.h"
#include "engine/host/HostJournal.h"
#include "engine/host/StorePlugin.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The store-billing plugin on a desktop. It records configuration and requests in the journal and
/// never answers them on its own: it never pays and never grants anything. Tests and scripts make
/// results with the deliver* triggers, callable from any thread; a result always reaches the listener
/// through the main-loop queue, never inside the call that made it.
class RecordingStorePlugin : public StorePlugin {
public:
    /// The plugin name a deployment uses to load this stand-in.
    static constexpr const char* kPluginName = "StoreRecording";

    RecordingStorePlugin(HostJournal& journal, HostPoster poster);
    ~RecordingStorePlugin() override;

    void configure(const StoreStringMap& info) override;
    void setResultListener(StoreResultListener* listener) override;
    void payForProduct(const StoreStringMap& info) override;
    void callFunction(const std::string& name) override;

    const StoreStringMap& configuration() const { return configuration_; }
    const std::vector<StoreStringMap>& payRequests() const { return payRequests_; }
    const std::vector<std::string>& functionCalls() const { return functionCalls_; }

    // Test triggers (any thread).
    void deliverPayResult(int code, const std::string& productId, const StoreStringMap& info = {});
    void deliverProducts(int request, const std::vector<StoreStringMap>& products);
    void deliverProductsText(const std::string& text);

private:
    /// Shared with posted results, so a result posted before the plugin died finds no listener.
    struct ListenerSlot {
        StoreResultListener* listener = nullptr;
    };
    void post(std::function<void(StoreResultListener&)> call, const char* what);

    HostJournal& journal_;
    HostPoster poster_;
    std::shared_ptr<ListenerSlot> slot_ = std::make_shared<ListenerSlot>();
    StoreStringMap configuration_;
    std::vector<StoreStringMap> payRequests_;
    std::vector<std::string> functionCalls_;
};

} // namespace engine

/*
 * Keeps a record of what the game asks of its store and lets a test or script play the store's
 * answers. The overrides note their arguments in the journal and, apart from the listener, in
 * members that can be read back. The deliver methods wrap a result in a closure and give it to
 * post(), whose main-loop task looks up the listener only when it runs.
 */
#include "engine/host/RecordingStorePlugin.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "store";
constexpr const char* kTarget = "store";

std::vector<std::string> describeMap(const StoreStringMap& map) {
    std::vector<std::string> out;
    for (const auto& [key, value] : map) {
        out.push_back(key + "=" + value);
    }
    return out;
}

} // namespace

RecordingStorePlugin::RecordingStorePlugin(HostJournal& journal, HostPoster poster)
    : journal_(journal), poster_(std::move(poster)) {}

RecordingStorePlugin::~RecordingStorePlugin() {
    // Queued tasks hold the slot too, so the pointer itself must be cleared; dropping slot_ alone
    // would leave them the old listener.
    slot_->listener = nullptr;
}

void RecordingStorePlugin::configure(const StoreStringMap& info) {
    configuration_ = info;
    journal_.append(HostCall{kTarget, "configDeveloperInfo", "", describeMap(info), true});
}

void RecordingStorePlugin::setResultListener(StoreResultListener* listener) {
    slot_->listener = listener;
    journal_.append(HostCall{kTarget, "setResultListener", "", {listener ? "set" : "null"}, true});
}

void RecordingStorePlugin::payForProduct(const StoreStringMap& info) {
    payRequests_.push_back(info);
    journal_.append(HostCall{kTarget, "payForProduct", "", describeMap(info), true});
}

void RecordingStorePlugin::callFunction(const std::string& name) {
    functionCalls_.push_back(name);
    journal_.append(HostCall{kTarget, "callFuncWithParam", "", {name}, true});
}

// `what` is captured as a bare pointer and read when the task runs, so it must be a string literal
// or live as long. The task does not capture `this`, which lets it outlast the plugin.
void RecordingStorePlugin::post(std::function<void(StoreResultListener&)> call, const char* what) {
    if (!poster_) {
        ENGINE_LOG_WARN(kTag, "%s with no main loop to deliver it; dropped", what);
        return;
    }
    // The listener is read on the main thread only, when the task runs.
    poster_([slot = slot_, call = std::move(call), what] {
        if (!slot->listener) {
            ENGINE_LOG_WARN(kTag, "%s arrived with no listener; dropped", what);
            return;
        }
        call(*slot->listener);
    });
}

void RecordingStorePlugin::deliverPayResult(int code, const std::string& productId,
                                            const StoreStringMap& info) {
    // Captured by value, since the caller's arguments may be gone by the time the task runs.
    post([code, productId, info](StoreResultListener& l) { l.onPayResult(code, productId, info); },
         "a pay result");
}

void RecordingStorePlugin::deliverProducts(int request, const std::vector<StoreStringMap>& products) {
    post([request, products](StoreResultListener& l) { l.onRequestProductsResult(request, products); },
         "a product list");
}

void RecordingStorePlugin::deliverProductsText(const std::string& text) {
    post([text](StoreResultListener& l) { l.onRequestProducts(text); }, "a product text");
}

} // namespace engine

#include "game/scenes/shop/InAppPurchaseManager.h"

#include "game/host/HostServices.h"

namespace {

InAppPurchaseManager*& instanceSlot() {
    static InAppPurchaseManager* instance = nullptr;
    return instance;
}

} // namespace

InAppPurchaseManager* InAppPurchaseManager::getInstance() {
    InAppPurchaseManager*& slot = instanceSlot();
    if (!slot) {
        slot = new InAppPurchaseManager();
    }
    return slot;
}

void InAppPurchaseManager::destroyInstance() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

InAppPurchaseManager::InAppPurchaseManager() {
    HostServices* host = HostServices::getInstance();
    const DeploymentSettings& settings = host->settings();
    plugin_ = host->loadStorePlugin(settings.storePluginName);
    if (!plugin_) {
        return;
    }
    plugin_->setResultListener(this);
    std::string productIds;
    for (const std::string& id : settings.productIds) {
        productIds += productIds.empty() ? id : "," + id;
    }
    plugin_->configure({{kAppKeyKey, settings.storeAppKey}, {kProductIdsKey, productIds}});
}

InAppPurchaseManager::~InAppPurchaseManager() {
    // Only the test hook destroys the manager; the plugin may already be gone with its host then.
    plugin_ = nullptr;
}

std::string InAppPurchaseManager::getPrice(const std::string& productId) const {
    auto found = prices_.find(productId);
    return found == prices_.end() ? std::string() : found->second;
}

void InAppPurchaseManager::storePrice(const std::string& productId, const std::string& price) {
    prices_.emplace(productId, price); // an id keeps the first price stored for it
}

void InAppPurchaseManager::endRequest() {
    isPay_ = false;
    if (delegate_) {
        delegate_->dismissProgress();
    }
}

void InAppPurchaseManager::onPayResult(int code, const std::string& message,
                                       const engine::StoreStringMap& info) {
    // Granting the gold of a payment comes with the gold shop.
    (void)code;
    (void)message;
    (void)info;
    endRequest();
}

void InAppPurchaseManager::onRequestProductsResult(int request,
                                                   const std::vector<engine::StoreStringMap>& products) {
    (void)request;
    for (const engine::StoreStringMap& product : products) {
        auto id = product.find("productId");
        auto price = product.find("productPrice");
        if (id != product.end() && price != product.end()) {
            storePrice(id->second, price->second);
        }
    }
    endRequest();
}

void InAppPurchaseManager::onRequestProducts(const std::string& text) {
    // "id,price;id,price"
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t comma = entry.find(',');
        if (comma != std::string::npos) {
            storePrice(entry.substr(0, comma), entry.substr(comma + 1));
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    endRequest();
}

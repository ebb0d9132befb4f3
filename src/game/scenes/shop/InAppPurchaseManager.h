#pragma once

#include "engine/host/StorePlugin.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Layer;
}

/// Told when a purchase or a product request has ended.
class InAppPurchaseDelegate {
public:
    virtual ~InAppPurchaseDelegate() = default;
    virtual void dismissProgress() {}
};

/// The one object that talks to the store-billing plugin. Its creation loads the plugin named by the
/// deployment settings, listens to it and hands it the application key and the six product ids. It
/// keeps the prices the store reports, sends purchases and restores, and turns a successful payment
/// of the purchase it sent into the product's gold, once. Without a plugin (none configured) every
/// request ends at once and nothing reaches a store. Results arrive through the main loop. Main
/// thread only.
class InAppPurchaseManager : public engine::StoreResultListener {
public:
    /// Configuration keys handed to the plugin.
    static constexpr const char* kAppKeyKey = "GooglePlayAppKey";
    static constexpr const char* kProductIdsKey = "ProductIds";
    /// Payment request keys; the plugin echoes the payload back in the result's info under the same
    /// key, which is how a result is matched to the purchase that was sent.
    static constexpr const char* kProductKey = "IAPId";
    static constexpr const char* kPayloadKey = "IAPSecKey";
    static constexpr int kPayloadLength = 25;
    static constexpr const char* kRestoreFunction = "restoreCompletedTransactions";

    /// The manager, made (and the plugin set up) on first use; it lives for the process.
    static InAppPurchaseManager* getInstance();
    /// Test hook: forget the manager so the next getInstance() sets the plugin up again.
    static void destroyInstance();

    /// The gold a product adds; 0 for any id that is not one of the six.
    static int goldForProduct(const std::string& productId);
    /// `n` characters of letters and digits from an unpredictable source.
    static std::string makeRand(int n);

    /// The stored price text of a product; "" when the store has not reported one. The reference
    /// stays valid for the manager's life (prices are never removed).
    const std::string& getPrice(const std::string& productId) const;

    /// Starts a purchase of `productId`. Offline: the error dialog is added to `layer` (when not
    /// null) and the request ends. Online: the payment is sent and remembered as pending until its
    /// result. Without a plugin the request ends at once. Ending a request clears the paying flag
    /// and tells the delegate.
    void requestPurchaseProcess(const std::string& productId, engine::Layer* layer);
    /// Asks the store to restore earlier purchases, with the same network check. Restored results
    /// grant nothing: only the purchase sent from here does.
    void requestRestorePurchaseProcess(engine::Layer* layer);

    void onPayResult(int code, const std::string& message, const engine::StoreStringMap& info) override;
    void onRequestProductsResult(int request, const std::vector<engine::StoreStringMap>& products) override;
    void onRequestProducts(const std::string& text) override;

    virtual InAppPurchaseDelegate* getDelegate() const { return delegate_; }
    /// Not owned; the holder clears it before it goes.
    virtual void setDelegate(InAppPurchaseDelegate* delegate) { delegate_ = delegate; }
    virtual bool getIsPay() const { return isPay_; }
    virtual void setIsPay(bool isPay) { isPay_ = isPay; }

    /// The plugin in use, or null.
    engine::StorePlugin* plugin() const { return plugin_; }

private:
    /// The purchase sent and not yet answered.
    struct PendingPurchase {
        std::string productId;
        std::string payload;
    };

    InAppPurchaseManager();
    ~InAppPurchaseManager() override;
    /// False (and the request ended) when offline or without a plugin.
    bool canReachStore(engine::Layer* layer, const char* what);
    bool matchesPending(const std::string& productId, const engine::StoreStringMap& info) const;
    void storePrice(const std::string& productId, const std::string& price);
    void endRequest();

    InAppPurchaseDelegate* delegate_ = nullptr;
    bool isPay_ = true;
    engine::StorePlugin* plugin_ = nullptr;
    std::map<std::string, std::string> prices_;
    std::optional<PendingPurchase> pending_;
};

#pragma once

#include "engine/host/StorePlugin.h"

#include <map>
#include <string>
#include <vector>

/// Told when a purchase or a product request has ended.
class InAppPurchaseDelegate {
public:
    virtual ~InAppPurchaseDelegate() = default;
    virtual void dismissProgress() {}
};

/// The one object that talks to the store-billing plugin. Its creation loads the plugin named by the
/// deployment settings, listens to it and hands it the application key and the six product ids.
/// Without a plugin (none configured) it works on and nothing reaches a store. Main thread only.
class InAppPurchaseManager : public engine::StoreResultListener {
public:
    /// Configuration keys handed to the plugin.
    static constexpr const char* kAppKeyKey = "GooglePlayAppKey";
    static constexpr const char* kProductIdsKey = "ProductIds";

    /// The manager, made (and the plugin set up) on first use.
    static InAppPurchaseManager* getInstance();
    /// Test hook: forget the manager so the next getInstance() sets the plugin up again.
    static void destroyInstance();

    /// The stored price text of a product; "" when the store has not reported one.
    std::string getPrice(const std::string& productId) const;

    void onPayResult(int code, const std::string& message, const engine::StoreStringMap& info) override;
    void onRequestProductsResult(int request, const std::vector<engine::StoreStringMap>& products) override;
    void onRequestProducts(const std::string& text) override;

    virtual InAppPurchaseDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(InAppPurchaseDelegate* delegate) { delegate_ = delegate; }
    virtual bool getIsPay() const { return isPay_; }
    virtual void setIsPay(bool isPay) { isPay_ = isPay; }

    /// The plugin in use, or null.
    engine::StorePlugin* plugin() const { return plugin_; }

private:
    InAppPurchaseManager();
    ~InAppPurchaseManager() override;
    void storePrice(const std::string& productId, const std::string& price);
    void endRequest();

    InAppPurchaseDelegate* delegate_ = nullptr;
    bool isPay_ = true;
    engine::StorePlugin* plugin_ = nullptr;
    std::map<std::string, std::string> prices_;
};

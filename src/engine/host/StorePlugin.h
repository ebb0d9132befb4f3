#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

using StoreStringMap = std::map<std::string, std::string>;

/// What a store-billing plugin reports. Called on the main thread only.
class StoreResultListener {
public:
    virtual ~StoreResultListener() = default;
    /// A payment ended: code 0 is success; `message` is the product id.
    virtual void onPayResult(int code, const std::string& message, const StoreStringMap& info) = 0;
    /// The store's products, each with "productId" and "productPrice".
    virtual void onRequestProductsResult(int request, const std::vector<StoreStringMap>& products) = 0;
    /// The same list as one text ("id,price;id,price").
    virtual void onRequestProducts(const std::string& text) = 0;
};

/// A store-billing plugin as the game's store manager sees it. Main thread only.
class StorePlugin {
public:
    virtual ~StorePlugin() = default;
    virtual void configure(const StoreStringMap& info) = 0;
    /// Not owned; null detaches.
    virtual void setResultListener(StoreResultListener* listener) = 0;
    virtual void payForProduct(const StoreStringMap& info) = 0;
    /// Runs a named plugin function with no parameter ("restoreCompletedTransactions").
    virtual void callFunction(const std::string& name) = 0;
};

} // namespace engine

/*
 * Sends purchases and restores to the store plugin, keeps the prices it reports and turns a paid
 * purchase into gold. The constructor registers the manager as the plugin's listener, so answers
 * come back through the result methods. A request first passes canReachStore; a purchase then
 * leaves a pending record with a random payload, and onPayResult adds gold only when the answer
 * matches that record. Refused requests and payment answers both run through endRequest. Prices
 * arrive as records or as one text, and both routes meet in storePrice.
 */
#include "game/scenes/shop/InAppPurchaseManager.h"

#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "game/app/ComPopupLayer.h"
#include "game/app/TZStringUtils.h"
#include "game/data/UserDataController.h"
#include "game/host/HostServices.h"
#include "game/scenes/retired/NetworkManager.h"

#include <random>

namespace {

constexpr const char* kTag = "store";
constexpr const char* kPayAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr const char* kGoldProductMark = "quimbel_gold_";

struct Product {
    const char* id;
    int gold;
};

constexpr Product kProducts[] = {
    {"quimbel_gold_0", 30000},  {"quimbel_gold_1", 90000},  {"quimbel_gold_2", 150000},
    {"quimbel_gold_3", 360000}, {"quimbel_gold_4", 720000}, {"quimbel_gold_5", 1080000},
};

// Hands out the pointer itself by reference, so getInstance can fill it and destroyInstance can
// clear it. The slot is still null while the constructor runs, so the constructor must not call
// getInstance.
InAppPurchaseManager*& instanceSlot() {
    static InAppPurchaseManager* instance = nullptr;
    return instance;
}

// A missing key reads as an empty string, and the lookup adds nothing to the record.
std::string valueOf(const engine::StoreStringMap& record, const char* key) {
    const auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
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
    // Listening starts before the configuration is sent, so an answer that follows from it already
    // has a receiver.
    plugin_->setResultListener(this);
    // The format takes exactly six ids, so the settings must hold at least that many; they reach
    // the plugin as one comma-separated text.
    const auto& ids = settings.productIds;
    const std::string productIds =
        engine::formatString("%s,%s,%s,%s,%s,%s", ids[0].c_str(), ids[1].c_str(), ids[2].c_str(),
                             ids[3].c_str(), ids[4].c_str(), ids[5].c_str());
    plugin_->configure({{kAppKeyKey, settings.storeAppKey}, {kProductIdsKey, productIds}});
}

InAppPurchaseManager::~InAppPurchaseManager() {
    // Only the test hook destroys the manager, when the plugin may already be gone with its host; the
    // next manager registers itself again.
    plugin_ = nullptr;
}

// The id must match a table entry exactly: "quimbel_gold_1" gives 90000, while a longer id that
// merely contains it gives 0.
int InAppPurchaseManager::goldForProduct(const std::string& productId) {
    for (const Product& product : kProducts) {
        if (productId == product.id) {
            return product.gold;
        }
    }
    return 0;
}

std::string InAppPurchaseManager::makeRand(int n) {
    // The payload must not be guessable, so it comes from the system's entropy, not a seeded clock.
    static std::random_device entropy;
    const std::string alphabet = kPayAlphabet;
    // Both bounds are inclusive, hence the minus one: the 62 characters give indexes 0 to 61. A
    // count of zero or less yields an empty text.
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += alphabet[pick(entropy)];
    }
    return text;
}

const std::string& InAppPurchaseManager::getPrice(const std::string& productId) const {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::string kNoPrice;
    const auto found = prices_.find(productId);
    return found == prices_.end() ? kNoPrice : found->second;
}

void InAppPurchaseManager::storePrice(const std::string& productId, const std::string& price) {
    // An empty price is no price: it must not keep a later real one out.
    if (price.empty()) {
        return;
    }
    prices_.emplace(productId, price); // the first price reported for an id stays
}

bool InAppPurchaseManager::canReachStore(engine::Layer* layer, const char* what) {
    // The network check returns a ready-made dialog when offline and null when connected. It comes
    // before the plugin check, so an offline player sees the dialog even when no plugin is loaded.
    if (ComPopupLayer* offline = NetworkManager::isConected()) {
        ENGINE_LOG_INFO(kTag, "%s not sent: the device is offline", what);
        if (layer) {
            layer->addChild(offline);
        }
        endRequest();
        return false;
    }
    if (!plugin_) {
        ENGINE_LOG_INFO(kTag, "%s not sent: no store plugin is loaded", what);
        endRequest();
        return false;
    }
    return true;
}

void InAppPurchaseManager::requestPurchaseProcess(const std::string& productId, engine::Layer* layer) {
    if (!canReachStore(layer, "purchase")) {
        return;
    }
    isPay_ = true;
    // The record is in place before the payment goes out, because matchesPending compares the
    // answer with it.
    pending_ = PendingPurchase{productId, makeRand(kPayloadLength)};
    plugin_->payForProduct({{kProductKey, productId}, {kPayloadKey, pending_->payload}});
}

void InAppPurchaseManager::requestRestorePurchaseProcess(engine::Layer* layer) {
    if (!canReachStore(layer, "restore")) {
        return;
    }
    // No pending record is made here, so a restore by itself can never lead to a grant.
    plugin_->callFunction(kRestoreFunction);
}

void InAppPurchaseManager::endRequest() {
    // The flag drops before the delegate is told, so a delegate that reads getIsPay from
    // dismissProgress sees the request as over.
    isPay_ = false;
    if (delegate_) {
        delegate_->dismissProgress();
    }
}

bool InAppPurchaseManager::matchesPending(const std::string& productId,
                                          const engine::StoreStringMap& info) const {
    // The pending check must come first, as the other two read through it. An info without a
    // payload reads as empty and cannot equal the 25 characters sent.
    return pending_ && pending_->productId == productId && valueOf(info, kPayloadKey) == pending_->payload;
}

void InAppPurchaseManager::onPayResult(int code, const std::string& message,
                                       const engine::StoreStringMap& info) {
    if (code == 0 && !message.empty()) {
        // Only the answer to the purchase sent from here grants, and only once: a restored, repeated
        // or unsolicited result carries no matching payload.
        if (matchesPending(message, info)) {
            // The record goes before the gold is added; a second copy of the same answer then
            // finds nothing pending and takes the warning branch.
            pending_.reset();
            UserDataController::addMoney(goldForProduct(message));
        } else {
            ENGINE_LOG_WARN(kTag, "payment result for \"%s\" matches no pending purchase; nothing granted",
                            message.c_str());
        }
    } else if (code != 0 && pending_ && pending_->productId == message) {
        pending_.reset(); // failed or cancelled: the purchase is over
    }
    endRequest();
}

void InAppPurchaseManager::onRequestProductsResult(int request,
                                                   const std::vector<engine::StoreStringMap>& products) {
    (void)request;
    endRequest();
    for (const engine::StoreStringMap& product : products) {
        // A record that lacks the price key gives an empty price, which storePrice drops.
        storePrice(valueOf(product, "productId"), valueOf(product, "productPrice"));
    }
}

void InAppPurchaseManager::onRequestProducts(const std::string& text) {
    ENGINE_LOG_INFO(kTag, "product=%s", text.c_str());
    // "id,price;id,price": a price written with commas ("1,200 JPY") comes out without them.
    for (const std::string& entry : TZStringUtils::split(text, ';')) {
        const std::vector<std::string> fields = TZStringUtils::split(entry, ',');
        // The mark may stand anywhere in the id, not just at its start. Entries without a price
        // field or without the mark are skipped, and the rest of the text is still read.
        if (fields.size() < 2 || fields[0].find(kGoldProductMark) == std::string::npos) {
            continue;
        }
        std::string price;
        // Splitting at commas also cuts the price, so the pieces are joined again:
        // "quimbel_gold_0,1,200 JPY" gives three fields and the price "1200 JPY".
        for (size_t i = 1; i < fields.size(); ++i) {
            price += fields[i];
        }
        storePrice(fields[0], price);
    }
}

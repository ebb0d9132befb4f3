/*
 * Translates the game's enums into the Japanese names the reports carry, then passes plain C
 * strings to GoogleAnalyticsTracker. Screens are a table lookup; events start from stage-clear
 * defaults that the category switch overrides.
 */
#include "game/app/GoogleAnalytics.h"

#include "game/app/GoogleAnalyticsTracker.h"

#include <string>

namespace {

// Indexed by AnalyticsScreenType, so the order must follow that enum's values 0 to 9.
const char* const kScreenNames[] = {"タイトル",   "ステージ選択", "準備",     "アイテム強化",
                                    "無料or有料", "地図",         "ステージ", "ゲームオーバー",
                                    "リザルト",   "ボーナス"};

// Indexed by AnalyticsButtonLabelType. Slot 0 is null because that label means the caller's own
// text.
const char* const kButtonLabels[] = {
    nullptr,      "有料 -タイトル-",   "有料 -ポップアップ-", "無料 -ポップアップ-", "TARSELサイト",
    "ランキング", "シェア -タイトル-", "シェア -準備-",       "シェア -リザルト-"};

const char* itemAction(AnalyticsItemActionType item) {
    switch (item) {
    case ANALYTICS_ITEM_ACTION_WEAPON:
        return "武器";
    case ANALYTICS_ITEM_ACTION_ARMOUR:
        return "防具";
    case ANALYTICS_ITEM_ACTION_SKILL:
        return "スキル";
    default:
        return ""; // no caller sends another item type
    }
}

} // namespace

void GoogleAnalytics::setup() {
    GoogleAnalyticsTracker::setup();
}

const char* GoogleAnalytics::screenName(AnalyticsScreenType type) {
    int index = static_cast<int>(type);
    constexpr int count = static_cast<int>(sizeof(kScreenNames) / sizeof(kScreenNames[0]));
    return (index >= 0 && index < count) ? kScreenNames[index] : kScreenNames[0];
}

void GoogleAnalytics::sendScreen(AnalyticsScreenType type) {
    GoogleAnalyticsTracker::sendScreen(screenName(type));
}

void GoogleAnalytics::sendEvent(AnalyticsCategoryType category, const char* text,
                                AnalyticsButtonLabelType label, AnalyticsItemActionType item) {
    // Building a std::string from a null pointer is undefined, so a null text becomes "".
    std::string given = text ? text : "";
    std::string labelSent = given;
    const char* categorySent = "ステージクリア";
    std::string action = given;
    switch (category) {
    case ANALYTICS_CATEGORY_WORLD_CLEAR:
        categorySent = "ワールドクリア";
        break;
    case ANALYTICS_CATEGORY_BUTTON: {
        categorySent = "ボタン";
        action = "押下";
        int index = static_cast<int>(label);
        constexpr int count = static_cast<int>(sizeof(kButtonLabels) / sizeof(kButtonLabels[0]));
        // Starting at 1 keeps the null slot from being assigned to a string; label 0 or an
        // out-of-range one leaves the given text in place.
        if (index >= 1 && index < count) {
            labelSent = kButtonLabels[index];
        }
        break;
    }
    case ANALYTICS_CATEGORY_ITEM_GET:
        categorySent = "アイテム入手";
        // The label stays the given text, so the action tells the kind of item and the label
        // carries what the caller passed.
        action = itemAction(item);
        break;
    default:
        break; // stage clear, and any other category sent as one
    }
    GoogleAnalyticsTracker::sendEvent(categorySent, action.c_str(), labelSent.c_str());
}

#pragma once

/// The screens the analytics hears of.
enum AnalyticsScreenType {
    ANALYTICS_SCREEN_TITLE = 0,
    ANALYTICS_SCREEN_STAGE_SELECT = 1,
    ANALYTICS_SCREEN_PREPARE = 2,
    ANALYTICS_SCREEN_SMITH = 3,
    ANALYTICS_SCREEN_FREE_OR_PAID = 4,
    ANALYTICS_SCREEN_MAP = 5,
    ANALYTICS_SCREEN_STAGE = 6,
    ANALYTICS_SCREEN_GAME_OVER = 7,
    ANALYTICS_SCREEN_RESULT = 8,
    ANALYTICS_SCREEN_BONUS = 9,
};

/// Event categories.
enum AnalyticsCategoryType {
    ANALYTICS_CATEGORY_WORLD_CLEAR = 0,
    ANALYTICS_CATEGORY_STAGE_CLEAR = 1,
    ANALYTICS_CATEGORY_BUTTON = 2,
    ANALYTICS_CATEGORY_ITEM_GET = 3,
};

/// Labels of button events; 0 uses the given text.
enum AnalyticsButtonLabelType {
    ANALYTICS_BUTTON_LABEL_TEXT = 0,
    ANALYTICS_BUTTON_LABEL_PAID_TITLE = 1,
    ANALYTICS_BUTTON_LABEL_PAID_POPUP = 2,
    ANALYTICS_BUTTON_LABEL_FREE_POPUP = 3,
    ANALYTICS_BUTTON_LABEL_MAKER_SITE = 4,
    ANALYTICS_BUTTON_LABEL_RANKING = 5,
    ANALYTICS_BUTTON_LABEL_SHARE_TITLE = 6,
    ANALYTICS_BUTTON_LABEL_SHARE_PREPARE = 7,
    ANALYTICS_BUTTON_LABEL_SHARE_RESULT = 8,
};

/// Actions of item-obtained events.
enum AnalyticsItemActionType {
    ANALYTICS_ITEM_ACTION_NONE = 0,
    ANALYTICS_ITEM_ACTION_WEAPON = 1,
    ANALYTICS_ITEM_ACTION_ARMOUR = 2,
    ANALYTICS_ITEM_ACTION_SKILL = 3,
};

/// Screen and event reports in the game's own vocabulary. Main thread only.
class GoogleAnalytics {
public:
    static void setup();
    /// Sends the screen's name; an unknown value sends the title's.
    static void sendScreen(AnalyticsScreenType type);
    /// Builds category, action and label from the tables and sends them.
    static void sendEvent(AnalyticsCategoryType category, const char* text,
                          AnalyticsButtonLabelType label = ANALYTICS_BUTTON_LABEL_TEXT,
                          AnalyticsItemActionType item = ANALYTICS_ITEM_ACTION_NONE);

    /// The screen name sent for `type`.
    static const char* screenName(AnalyticsScreenType type);
};

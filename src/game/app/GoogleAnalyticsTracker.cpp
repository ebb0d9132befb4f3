/*
 * Turns each report into a static void call on the host activity, wrapping every C string as a
 * Java text argument in the order the method's signature expects.
 */
#include "game/app/GoogleAnalyticsTracker.h"

#include "engine/host/JavaBridge.h"
#include "game/app/HostActivity.h"

void GoogleAnalyticsTracker::setup() {}

void GoogleAnalyticsTracker::sendScreen(const char* name) {
    HostActivity::callVoid(java_methods::kSendScreen, {engine::JavaBridge::text(name)});
}

void GoogleAnalyticsTracker::sendEvent(const char* category, const char* action, const char* label) {
    HostActivity::callVoid(java_methods::kSendEvent,
                           {engine::JavaBridge::text(category), engine::JavaBridge::text(action),
                            engine::JavaBridge::text(label)});
}

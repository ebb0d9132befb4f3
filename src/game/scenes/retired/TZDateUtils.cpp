/*
 * Tests today's date against a window and sends an event request whose answer is not used. The two
 * methods share nothing: isPeriod reads the engine clock, while getEventId goes through the HTTP
 * client and the host settings.
 */
#include "game/scenes/retired/TZDateUtils.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "game/host/HostServices.h"

#include <ctime>

namespace {

constexpr const char* kTag = "date";
/// The answer is never read: a small cap keeps a large reply from being downloaded.
constexpr size_t kDiscardedBodyCap = 1024;

} // namespace

bool TZDateUtils::isPeriod(int startYear, int startMonth, int startDay, int endYear, int endMonth,
                           int endDay) {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::getInstance()->unixSeconds());
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        ENGINE_LOG_WARN(kTag, "the clock's time has no local date");
        return false;
    }
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to match the caller's full
    // years and months 1..12.
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    const int day = local.tm_mday;
    if (year < startYear || year > endYear) {
        return false;
    }
    // For June 10 to August 5, all of July passes the first test, June 10 to 30 the second and
    // August 1 to 5 the third.
    return (startMonth < month && month < endMonth) || (month == startMonth && day >= startDay) ||
           (month == endMonth && day <= endDay);
}

int TZDateUtils::getEventId() {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    const std::string& base = HostServices::getInstance()->settings().secondServerUrl;
    if (!client || base.empty()) {
        ENGINE_LOG_INFO(kTag, "no second server: no event request is sent");
        return 0;
    }
    engine::HttpRequest request;
    request.url = engine::Url::join(base, kEventPage);
    request.maxBodyBytes = kDiscardedBodyCap;
    client->send(request, [](const engine::HttpResponse&) {});
    return 0;
}

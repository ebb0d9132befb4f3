/*
 * Two questions go to the event server, the running event's number and the worth of a code, and a
 * readable answer takes the same path for both: readNumber turns the body into an int, value_
 * stores it and a callback passes it to the delegate. Both questions write the same value_, so a
 * later answer overwrites an earlier one. They differ on failure: the event question leaves value_
 * alone and stays silent, while the code question stores 0 and still reports.
 */
#include "game/scenes/side/EventCheckManager.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "game/host/HostServices.h"
#include "game/scenes/side/EventCheckDelegate.h"

#include <cctype>
#include <climits>

std::shared_ptr<EventCheckManager> EventCheckManager::create() {
    // The constructor is protected and std::make_shared could not reach it, hence the plain new.
    // The shared_ptr made here is also what shared_from_this relies on in both requests.
    return std::shared_ptr<EventCheckManager>(new EventCheckManager());
}

void EventCheckManager::getEventId() {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    const std::string& base = HostServices::getInstance()->settings().eventServerUrl;
    if (!client || base.empty()) {
        ENGINE_LOG_INFO("event", "no event server: no event is asked for");
        return;
    }
    engine::HttpRequest request;
    request.url = engine::Url::join(base, kEventPage);
    request.maxBodyBytes = kEventBodyCap;
    // The handler holds the checker, so it lives until the reply has been handled.
    std::shared_ptr<EventCheckManager> self = shared_from_this();
    client->send(request, [self](const engine::HttpResponse& response) {
        if (!response.succeeded) {
            ENGINE_LOG_INFO("event", "event request failed: %s", response.errorText.c_str());
            return;
        }
        std::optional<int> number = readNumber(response.bodyText());
        if (!number) {
            ENGINE_LOG_INFO("event", "event reply is not a number");
            return;
        }
        self->value_ = *number;
        self->eventCallback();
    });
}

void EventCheckManager::getHotenMoney(const std::string& code) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    const std::string& base = HostServices::getInstance()->settings().eventServerUrl;
    std::shared_ptr<EventCheckManager> self = shared_from_this();
    if (!client || !isTrustedBase(base)) {
        ENGINE_LOG_WARN("event", "code page not asked: the event server is not https or this machine");
        // Answered on the main loop as a reply would be, so the caller never hears back inside the call.
        engine::Director::getInstance()->postTask([self] {
            self->value_ = 0;
            self->hotenCallback();
        });
        return;
    }
    engine::HttpRequest request;
    request.url = codePageUrl(base, code);
    request.maxBodyBytes = kCodeBodyCap;
    // The code is part of the address, so the address has to stay out of the log.
    request.logUrl = false;
    client->send(request, [self](const engine::HttpResponse& response) {
        // Stays empty on a failed request, a status other than 200 and an unreadable body alike,
        // so value_or(0) below turns all three into the same report.
        std::optional<int> number;
        if (!response.succeeded) {
            ENGINE_LOG_INFO("event", "code page request failed: %s", response.errorText.c_str());
        } else if (response.statusCode != 200) {
            ENGINE_LOG_INFO("event", "code page answered status %d", response.statusCode);
        } else {
            number = readNumber(response.bodyText());
            if (!number) {
                ENGINE_LOG_INFO("event", "code page reply is not a number");
            }
        }
        self->value_ = number.value_or(0);
        self->hotenCallback();
    });
}

void EventCheckManager::hotenCallback() {
    if (delegate_) {
        delegate_->callbackHotenCheck(value_);
    }
}

std::string EventCheckManager::codePageUrl(const std::string& base, const std::string& code) {
    // For the code AB12 the path below the base is quimbel/AB12.html. Only the code is encoded,
    // since the folder's slash and the extension must stay as they are.
    return engine::Url::join(base,
                             std::string(kCodeFolder) + "/" + engine::Url::percentEncode(code) + ".html");
}

bool EventCheckManager::isTrustedBase(const std::string& base) {
    if (!engine::Url::isHttpUrl(base)) {
        return false;
    }
    // isHttpUrl has already accepted the scheme, so index 4 tells the two apart: https has its s
    // there, http its colon.
    const bool https = base.size() >= 8 && (base[4] == 's' || base[4] == 'S');
    return https || engine::Url::isLoopbackHost(engine::Url::host(base));
}

void EventCheckManager::eventCallback() {
    if (delegate_) {
        delegate_->callbackEventCheck(value_);
    }
}

std::optional<int> EventCheckManager::readNumber(std::string_view body) {
    size_t at = 0;
    // The cast is needed because isspace and isdigit are undefined for negative values, which a
    // char above 127 can be.
    while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at]))) {
        ++at;
    }
    bool negative = false;
    if (at < body.size() && (body[at] == '+' || body[at] == '-')) {
        negative = body[at] == '-';
        ++at;
    }
    if (at >= body.size() || !std::isdigit(static_cast<unsigned char>(body[at]))) {
        return std::nullopt;
    }
    long long magnitude = 0;
    for (; at < body.size() && std::isdigit(static_cast<unsigned char>(body[at])); ++at) {
        magnitude = magnitude * 10 + (body[at] - '0');
        // One more than INT_MAX is let through because INT_MIN has that magnitude: "-2147483648"
        // passes here and is negated, while "2147483648" is turned away by the range check below.
        // Stopping inside the loop also keeps a long row of digits from overflowing the long long.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            return std::nullopt;
        }
    }
    const long long number = negative ? -magnitude : magnitude;
    if (number > INT_MAX || number < INT_MIN) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

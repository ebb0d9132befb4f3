#include "game/scenes/side/EventCheckManager.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "game/host/HostServices.h"
#include "game/scenes/side/EventCheckDelegate.h"

#include <cctype>
#include <climits>

std::shared_ptr<EventCheckManager> EventCheckManager::create() {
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

void EventCheckManager::eventCallback() {
    if (delegate_) {
        delegate_->callbackEventCheck(value_);
    }
}

std::optional<int> EventCheckManager::readNumber(std::string_view body) {
    size_t at = 0;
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

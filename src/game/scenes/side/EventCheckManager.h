#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class EventCheckDelegate;

/// Asks the operator's web server which promotion event is running and hands the number to its
/// delegate.
///
/// Lifetime: a plain object shared between its owner and the request in flight, so it lives until
/// its reply handler has run even when the owner lets go first. An owner that dies before the reply
/// calls setDelegate(nullptr): the late reply then reaches nobody. Main thread only.
class EventCheckManager : public std::enable_shared_from_this<EventCheckManager> {
public:
    /// The page of the running event, below the server's base address.
    static constexpr const char* kEventPage = "quimbelevent.html";
    /// The folder of the compensation-code pages, below the base address.
    static constexpr const char* kCodeFolder = "quimbel";
    /// Reply caps: a longer body fails the request.
    static constexpr size_t kEventBodyCap = 1024;
    static constexpr size_t kCodeBodyCap = 64;

    /// A checker with no delegate and value 0.
    static std::shared_ptr<EventCheckManager> create();
    virtual ~EventCheckManager() = default;

    virtual EventCheckDelegate* getDelegate() const { return delegate_; }
    /// Not owned; null detaches.
    virtual void setDelegate(EventCheckDelegate* delegate) { delegate_ = delegate; }

    /// Sends one GET for the event page and returns at once. A readable reply (whatever its status)
    /// becomes the value and is told to the delegate; a failed request, an unreadable body or no
    /// server setting tells nothing.
    void getEventId();
    /// Tells the delegate, when there is one, the last value.
    void eventCallback();
    /// Sends one GET for the page of `code` (percent-encoded as one path segment) and returns at
    /// once. Exactly one report follows, never inside this call: the number of a status-200 reply,
    /// else 0. The code is a password: it only travels over https (or http to this machine), and
    /// no log line holds it.
    void getHotenMoney(const std::string& code);
    /// Tells the delegate, when there is one, the last value.
    void hotenCallback();
    int getValue() const { return value_; }

    /// The page address of `code` below `base`.
    static std::string codePageUrl(const std::string& base, const std::string& code);
    /// True when a secret may be sent to `base`: https, or http to a loopback host.
    static bool isTrustedBase(const std::string& base);

    /// A body read as a decimal int the way strtol reads it (leading blanks, a sign, digits up to
    /// the first other character); nothing when no digit comes first or the number leaves the int range.
    static std::optional<int> readNumber(std::string_view body);

protected:
    EventCheckManager() = default;

private:
    EventCheckDelegate* delegate_ = nullptr;
    int value_ = 0;
};

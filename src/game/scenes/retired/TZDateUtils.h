#pragma once

/// A date-window test and a spare event request. Main thread only.
class TZDateUtils {
public:
    /// Whether today (the engine clock's time in the local time zone) lies in the window. The year
    /// and the month-day parts are tested apart: the year must lie in startYear..endYear, and the
    /// month and day must satisfy one of startMonth < month < endMonth, month == startMonth with
    /// day >= startDay, or month == endMonth with day <= endDay, whichever years those belong to.
    /// Months 1..12, days 1..31, years in full.
    static bool isPeriod(int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay);

    /// Sends one GET of "index.html" to the deployment's second server and returns 0 at once; the
    /// answer, whatever it holds, is dropped.
    static int getEventId();

    static constexpr const char* kEventPage = "index.html";
};

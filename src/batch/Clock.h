#pragma once

namespace vantrel::batch {

// A local calendar date and time, as the clock gives it.
struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;
};

// The local clock, injectable so tests fix the moment.
class Clock {
public:
    virtual ~Clock() = default;

    virtual LocalDateTime now() = 0;
};

} // namespace vantrel::batch

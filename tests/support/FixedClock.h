#pragma once

#include "batch/Clock.h"

#include <deque>

namespace vantrel::support {

// A clock that gives the moments it was set to, one per reading, repeating the last.
class FixedClock : public batch::Clock {
public:
    explicit FixedClock(batch::LocalDateTime moment) : m_moments{moment} {}
    FixedClock(std::initializer_list<batch::LocalDateTime> moments) : m_moments(moments) {}

    batch::LocalDateTime now() override {
        const batch::LocalDateTime moment = m_moments.front();
        if (m_moments.size() > 1)
            m_moments.pop_front();
        ++m_readings;
        return moment;
    }
    int readings() const { return m_readings; }

private:
    std::deque<batch::LocalDateTime> m_moments;
    int m_readings = 0;
};

} // namespace vantrel::support

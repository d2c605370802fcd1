#pragma once

#include "batch/Clock.h"

namespace vantrel::batch {

// The machine's local date and time.
class SystemClock : public Clock {
public:
    LocalDateTime now() override;
};

} // namespace vantrel::batch

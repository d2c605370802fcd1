#pragma once

#include "batch/Clock.h"

#include <string>

namespace vantrel::batch {

// The general date format of the user's regional settings: the short date and the long
// time joined by one blank, the date alone at midnight. POSIX reads LC_TIME (%x, %X)
// from the environment; Windows the user locale.
std::string GeneralDateText(const LocalDateTime& moment);

} // namespace vantrel::batch

#pragma once

#include <cstdint>
#include <functional>

namespace vantrel::reportapp {

// Where an engine tells how far the export under way has come, in rows written so far; it
// may be called from the export's thread, and an empty sink is not called.
using RowsWrittenSink = std::function<void(std::uint64_t rows)>;

} // namespace vantrel::reportapp

/*
 * Writes the text and a line end and flushes at once.
 */
#include "cli/StreamMessageSink.h"

namespace vantrel::cli {

void StreamMessageSink::showMessage(std::string_view text) {
    m_out << text << std::endl;
}

} // namespace vantrel::cli

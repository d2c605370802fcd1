/*
 * Loads a report file and wraps it in a document that shares this collection's running queries and
 * connection pool; a failed load creates no document.
 */
#include "reportapp/local/LocalDocuments.h"

#include "reportapp/local/LocalDocument.h"

namespace vantrel::reportapp::local {

std::shared_ptr<ReportDocument> LocalDocuments::openDocument(const std::string& path) {
    return std::make_shared<LocalDocument>(ReportFile::load(path), m_running, m_connections,
                                           m_limits, m_warnings, m_clock, m_rowsWritten);
}

} // namespace vantrel::reportapp::local

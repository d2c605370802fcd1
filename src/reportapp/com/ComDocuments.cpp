/*
 * Opens a document by passing its path to the collection object and wrapping the object that comes
 * back in a ComDocument. A failing call throws before a wrapper is made.
 */
#include "reportapp/com/ComDocuments.h"

#include "reportapp/com/ComDocument.h"

#include <utility>

namespace vantrel::reportapp::com {
namespace {

constexpr DISPID kOpenDocument = 4;

} // namespace

ComDocuments::ComDocuments(DispatchObject object) : m_object(std::move(object)) {}

std::shared_ptr<ReportDocument> ComDocuments::openDocument(const std::string& path) {
    Variant arguments[] = {Variant::text(path)};
    return std::make_shared<ComDocument>(
        m_object.objectOf(m_object.call(kOpenDocument, arguments)));
}

} // namespace vantrel::reportapp::com

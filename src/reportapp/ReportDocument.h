#pragma once

#include "reportapp/VariableCollection.h"

#include <memory>
#include <string>

namespace vantrel::reportapp {

// An open report document; every operation may throw ReportError.
class ReportDocument {
public:
    virtual ~ReportDocument() = default;

    // DocumentName (slot 9).
    virtual std::string documentName() = 0;
    // CloseDocument (slot 42), its optional argument left out.
    virtual void closeDocument() = 0;
    // RefreshDocument (slot 45).
    virtual void refreshDocument() = 0;
    // ExportPdf (slot 60): the path is handed over by value.
    virtual void exportPdf(const std::string& path) = 0;
    // "ExportAsExcel", "ExportAsRtf", "ExportAsText" (by name): the path by reference.
    virtual void exportAsExcel(std::string& path) = 0;
    virtual void exportAsRtf(std::string& path) = 0;
    virtual void exportAsText(std::string& path) = 0;
    // "Variables" (by name).
    virtual std::shared_ptr<VariableCollection> variables() = 0;
};

} // namespace vantrel::reportapp

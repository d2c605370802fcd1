#pragma once

#include "reportapp/ReportDocument.h"
#include "reportapp/com/DispatchObject.h"
#include "reportapp/com/DocumentInterface.h"

namespace vantrel::reportapp::com {

// An open document: some members through the function table of its dual interface, the
// others by name through IDispatch.
class ComDocument : public ReportDocument {
public:
    explicit ComDocument(DispatchObject object);

    std::string documentName() override;
    void closeDocument() override;
    void refreshDocument() override;
    void exportPdf(const std::string& path) override;
    void exportAsExcel(std::string& path) override;
    void exportAsRtf(std::string& path) override;
    void exportAsText(std::string& path) override;
    std::shared_ptr<VariableCollection> variables() override;

private:
    // The dual interface, asked for once at the first call through it.
    DocumentInterface& slots();
    void checkSlotCall(HRESULT hr);
    void exportByName(const char* member, std::string& path);

    DispatchObject m_object;
    ComPtr<DocumentInterface> m_slots;
};

} // namespace vantrel::reportapp::com

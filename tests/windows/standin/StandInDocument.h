#pragma once

#include "StandInData.h"
#include "StandInDocumentInterface.h"
#include "StandInObject.h"

namespace vantrel::standin {

// An open document: DocumentName, CloseDocument, RefreshDocument and ExportPdf through the dual
// interface's function table, failing through the error object; the exports by reference and
// Variables by name through IDispatch.
class StandInDocument : public StandInObject<IStandInDocument>, public ISupportErrorInfo {
public:
    explicit StandInDocument(std::shared_ptr<DocumentData> data);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

    HRESULT STDMETHODCALLTYPE DocumentName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE CloseDocument(VARIANT saveChanges) override;
    HRESULT STDMETHODCALLTYPE RefreshDocument() override;
    HRESULT STDMETHODCALLTYPE ExportPdf(BSTR path) override;

#include "StandInDocumentFillers.inc"

protected:
    const IID& interfaceId() const override;
    const std::vector<Member>& members() const override;
    HRESULT dispatch(DISPID id, Invocation& call, VARIANT* result, EXCEPINFO* exception) override;
    void* otherInterface(REFIID iid) override;

private:
    // Logs a call through the function table; a configured failure comes back as its HRESULT.
    HRESULT enterSlot(const wchar_t* member, const std::wstring& arguments);
    // Writes the export; the description of the failure, or empty.
    std::wstring writeExport(const wchar_t* format, const std::wstring& path) const;

    std::shared_ptr<DocumentData> m_data;
};

} // namespace vantrel::standin

/*
 * Answers a document's calls over two routes that fail differently. Calls through the function
 * table pass enterSlot, which logs, clears the thread's error object and applies a configured
 * failure or delay; failures there travel as kSlotFailure plus an error object. Calls through
 * Invoke have been logged and checked by the base class before dispatch runs, and report failures
 * in EXCEPINFO. Exports from both routes end in writeExport, which reads the same variable list
 * that Variables hands on.
 */
#include "StandInDocument.h"

#include "StandInVariables.h"

#include <cstdio>

namespace vantrel::standin {
namespace {

// {A2AD6F05-5766-11D0-AF14-00A0C912DCDC}
const IID kDocumentId = {
    0xA2AD6F05, 0x5766, 0x11D0, {0xAF, 0x14, 0x00, 0xA0, 0xC9, 0x12, 0xDC, 0xDC}};

constexpr DISPID kExportAsExcel = 1001;
constexpr DISPID kExportAsRtf = 1002;
constexpr DISPID kExportAsText = 1003;
constexpr DISPID kVariables = 1004;

const std::vector<Member> kMembers = {
    {kExportAsExcel, L"ExportAsExcel", Access::Get},
    {kExportAsRtf, L"ExportAsRtf", Access::Get},
    {kExportAsText, L"ExportAsText", Access::Get},
    {kVariables, L"Variables", Access::Get},
};

HRESULT raiseThroughErrorInfo(const std::wstring& description) {
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetGUID(kDocumentInterfaceId);
        create->SetSource(const_cast<LPOLESTR>(L"BusinessObjects.Application"));
        create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
        IErrorInfo* error = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error)))) {
            SetErrorInfo(0, error);
            error->Release();
        }
        create->Release();
    }
    // The number is returned even when no error object could be made; the caller then gets the
    // failure without its text.
    return kSlotFailure;
}

} // namespace

// The base is built before m_data, so data->name is still readable there although data is moved
// from afterwards.
StandInDocument::StandInDocument(std::shared_ptr<DocumentData> data)
    : StandInObject(L"doc:" + data->name, {data->name}), m_data(std::move(data)) {}

// Both base interfaces bring their own IUnknown methods; these three forwards give them one
// reference count and one set of answers.
HRESULT StandInDocument::QueryInterface(REFIID iid, void** object) {
    return StandInObject::QueryInterface(iid, object);
}

ULONG StandInDocument::AddRef() {
    return StandInObject::AddRef();
}

ULONG StandInDocument::Release() {
    return StandInObject::Release();
}

HRESULT StandInDocument::InterfaceSupportsErrorInfo(REFIID iid) {
    return iid == kDocumentInterfaceId ? S_OK : S_FALSE;
}

const IID& StandInDocument::interfaceId() const {
    return kDocumentInterfaceId;
}

const std::vector<Member>& StandInDocument::members() const {
    return kMembers;
}

void* StandInDocument::otherInterface(REFIID iid) {
    if (iid == kDocumentId)
        return static_cast<IStandInDocument*>(this);
    // The cast matters because the result travels as void*: ISupportErrorInfo is a second base
    // with a function table of its own.
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(this);
    return nullptr;
}

HRESULT StandInDocument::enterSlot(const wchar_t* member, const std::wstring& arguments) {
    StandInWorld& world = StandInWorld::instance();
    // Logged before the failure check, so failing calls are recorded too; for a document named
    // Sales a refresh reads "doc:Sales RefreshDocument slot".
    world.log(label() + L" " + member + L" slot" + arguments);
    // Clears what an earlier call left on this thread, so a caller that looks for an error object
    // cannot pick up old text.
    SetErrorInfo(0, nullptr);
    if (const auto failure = world.failure(member, owners()))
        return raiseThroughErrorInfo(failure->description);
    wait(member);
    return S_OK;
}

HRESULT StandInDocument::DocumentName(BSTR* name) {
    if (!name)
        return E_POINTER;
    *name = nullptr;
    if (const HRESULT hr = enterSlot(L"DocumentName", L""); FAILED(hr))
        return hr;
    *name = SysAllocStringLen(m_data->name.data(), static_cast<UINT>(m_data->name.size()));
    return S_OK;
}

HRESULT StandInDocument::CloseDocument(VARIANT saveChanges) {
    return enterSlot(L"CloseDocument", L" " + describeArgument(saveChanges));
}

HRESULT StandInDocument::RefreshDocument() {
    return enterSlot(L"RefreshDocument", L"");
}

HRESULT StandInDocument::ExportPdf(BSTR path) {
    if (const HRESULT hr = enterSlot(L"ExportPdf", L" " + describeBstr(path)); FAILED(hr))
        return hr;
    const std::wstring failure =
        writeExport(L"PDF", path ? std::wstring(path, SysStringLen(path)) : std::wstring());
    return failure.empty() ? S_OK : raiseThroughErrorInfo(failure);
}

HRESULT StandInDocument::dispatch(DISPID id, Invocation& call, VARIANT* result,
                                  EXCEPINFO* exception) {
    if (id == kVariables) {
        if (!call.arguments.empty())
            return DISP_E_BADPARAMCOUNT;
        returnObject(result, new StandInVariables(m_data->variables, m_data->name));
        return S_OK;
    }
    if (call.arguments.size() != 1)
        return DISP_E_BADPARAMCOUNT;
    // Invoke passes on only ids from kMembers, so the last case is kExportAsText.
    const wchar_t* format = id == kExportAsExcel ? L"Excel" : id == kExportAsRtf ? L"RTF" : L"TXT";
    const std::wstring failure = writeExport(format, textOf(*call.arguments[0]));
    return failure.empty() ? S_OK : raise(failure, false, exception);
}

std::wstring StandInDocument::writeExport(const wchar_t* format, const std::wstring& path) const {
    // Binary mode keeps the CRLF pairs as written. A PDF export of Sales with one variable
    // Region=North holds the lines PDF, Sales and Region=North.
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return L"Cannot export the document to \"" + path + L"\"";
    std::string text = toUtf8(std::wstring(format) + L"\r\n" + m_data->name + L"\r\n");
    for (const auto& variable : *m_data->variables)
        text += toUtf8(variable->name + L"=" + variable->value + L"\r\n");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return {};
}

} // namespace vantrel::standin

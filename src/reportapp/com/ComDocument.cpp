/*
 * Drives one open document along two paths. Name, close, refresh and PDF export go through the
 * function table that slots() obtains; the other exports and the variables are looked up by name
 * and go through DispatchObject. Both paths report failures as ReportError.
 */
#include "reportapp/com/ComDocument.h"

#include "reportapp/com/ComError.h"
#include "reportapp/com/ComVariables.h"

#include <utility>

namespace vantrel::reportapp::com {

ComDocument::ComDocument(DispatchObject object) : m_object(std::move(object)) {}

DocumentInterface& ComDocument::slots() {
    // Calls through the function table bypass DispatchObject::invoke and its thread check, so the
    // check is made here each time, even when the pointer is already held.
    m_object.checkThread();
    if (!m_slots) {
        const HRESULT hr = m_object.get()->QueryInterface(kDocumentInterfaceId, m_slots.putVoid());
        // Without the interface there is no error object to ask for, so null is passed and the
        // message is the system's text.
        if (FAILED(hr) || !m_slots)
            throwCallError(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, kDocumentInterfaceId);
    }
    return *m_slots.get();
}

void ComDocument::checkSlotCall(HRESULT hr) {
    // This must directly follow the failed call: the description comes from the thread's error
    // object, which a further COM call could replace.
    if (FAILED(hr))
        throwCallError(hr, m_object.get(), kDocumentInterfaceId);
}

std::string ComDocument::documentName() {
    DocumentInterface& document = slots();
    Bstr name;
    checkSlotCall(document.vtbl->DocumentName(&document, name.put()));
    return name.toUtf8();
}

void ComDocument::closeDocument() {
    DocumentInterface& document = slots();
    // A function table call has a fixed parameter list, so an argument left out still needs a
    // marker in its place.
    const Variant omitted = Variant::missing();
    checkSlotCall(document.vtbl->CloseDocument(&document, omitted.get()));
}

void ComDocument::refreshDocument() {
    DocumentInterface& document = slots();
    checkSlotCall(document.vtbl->RefreshDocument(&document));
}

void ComDocument::exportPdf(const std::string& path) {
    DocumentInterface& document = slots();
    const Bstr text(path);
    checkSlotCall(document.vtbl->ExportPdf(&document, text.get()));
}

void ComDocument::exportAsExcel(std::string& path) {
    exportByName("ExportAsExcel", path);
}

void ComDocument::exportAsRtf(std::string& path) {
    exportByName("ExportAsRtf", path);
}

void ComDocument::exportAsText(std::string& path) {
    exportByName("ExportAsText", path);
}

void ComDocument::exportByName(const char* member, std::string& path) {
    Bstr text(path);
    // The argument refers to the slot inside text, which must therefore outlive the call. Whatever
    // the server leaves there is copied back to path; if the call throws, path keeps its old
    // value.
    Variant arguments[] = {Variant::textByReference(text)};
    m_object.call(m_object.idOfName(member), arguments);
    path = text.toUtf8();
}

std::shared_ptr<VariableCollection> ComDocument::variables() {
    return std::make_shared<ComVariables>(
        m_object.objectOf(m_object.call(m_object.idOfName("Variables"))));
}

} // namespace vantrel::reportapp::com

/*
 * Opens documents by path: dispatch derives the document's name, lets a failure configured for
 * that name stop the opening, and otherwise records new DocumentData in the shared application
 * state and returns an object over it.
 */
#include "StandInDocuments.h"

#include "StandInDocument.h"

namespace vantrel::standin {
namespace {

// {A2AD6F03-5766-11D0-AF14-00A0C912DCDC}
const IID kDocumentsId = {
    0xA2AD6F03, 0x5766, 0x11D0, {0xAF, 0x14, 0x00, 0xA0, 0xC9, 0x12, 0xDC, 0xDC}};

const std::vector<Member> kMembers = {{4, L"OpenDocument", Access::Get}};

} // namespace

StandInDocuments::StandInDocuments(std::shared_ptr<ApplicationData> data)
    : StandInObject(L"docs", {L"docs"}), m_data(std::move(data)) {}

const IID& StandInDocuments::interfaceId() const {
    return kDocumentsId;
}

const std::vector<Member>& StandInDocuments::members() const {
    return kMembers;
}

HRESULT StandInDocuments::dispatch(DISPID, Invocation& call, VARIANT* result,
                                   EXCEPINFO* exception) {
    if (call.arguments.size() != 1)
        return DISP_E_BADPARAMCOUNT;
    const std::wstring path = textOf(*call.arguments[0]);
    StandInWorld& world = StandInWorld::instance();
    // Invoke has already checked failures under the owner docs; the name found here allows a
    // second check for this one document.
    const std::wstring name = world.documentName(path);
    // A document can be told to fail its opening by its name.
    if (const auto failure = world.failure(L"OpenDocument", {name}))
        return raise(failure->description, failure->deferred, exception);
    // Each opening makes its own record, so the same path opened twice gives two entries in
    // documents.
    auto document =
        std::make_shared<DocumentData>(DocumentData{path, name, world.documentVariables(name)});
    m_data->documents.push_back(document);
    returnObject(result, new StandInDocument(document));
    return S_OK;
}

} // namespace vantrel::standin

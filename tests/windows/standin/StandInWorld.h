#pragma once

#include <windows.h>

#include <ole2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::standin {

// A variable of a document or of the application.
struct VariableData {
    std::wstring name;
    std::wstring value;
    bool prompt = false;
};
using VariableList = std::vector<std::shared_ptr<VariableData>>;

// A failure the tests asked for: where, which member, and the description to deliver.
struct Failure {
    std::wstring owner; // "*", "app", "docs", a document name, or "Document/Variable"
    std::wstring member;
    std::wstring description;
    bool deferred = false; // delivered through EXCEPINFO's deferred fill-in
};

// The stand-in's configuration (read from the file named by VANTREL_STANDIN_CONFIG when an
// application is created) and its call log (appended to the file named by
// VANTREL_STANDIN_LOG, one line per call: "<object> <member> <get|put|slot> <VT> <value>...").
// Configuration lines, fields separated by tabs, UTF-8:
//   appvar  NAME VALUE                     an application variable ("USERPROFILE")
//   name    FILE-STEM DOCUMENT-NAME         the name of the document opened from that file
//   var     DOCUMENT NAME VALUE 0|1         a document variable, 1 for a prompt
//   fail    OWNER MEMBER DESCRIPTION [deferred]
//                                           the member fails; OWNER is *, app, docs, a
//                                           document name or DOCUMENT/VARIABLE; "create" on
//                                           app refuses to create the application
//   hang    OWNER MEMBER [MILLISECONDS]     the member waits first (for ever by default)
class StandInWorld {
public:
    static StandInWorld& instance();

    void reload();

    std::shared_ptr<VariableList> applicationVariables() const;
    // The document name and variables for a report path: its stem unless configured.
    std::wstring documentName(const std::wstring& path) const;
    std::shared_ptr<VariableList> documentVariables(const std::wstring& name) const;

    // The failure configured for a member on any of the object's owner labels.
    std::optional<Failure> failure(const std::wstring& member,
                                   const std::vector<std::wstring>& owners) const;
    // How long a member waits before it answers (0 when it does not hang).
    DWORD hangMilliseconds(const std::wstring& member,
                           const std::vector<std::wstring>& owners) const;

    void log(const std::wstring& line) const;

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_applicationOrder;
    std::map<std::wstring, std::wstring> m_names;
    std::map<std::wstring, std::vector<VariableData>> m_variables;
    std::vector<Failure> m_failures;
    std::vector<std::pair<Failure, DWORD>> m_hangs;
};

// "VT_BSTR text", "VT_BOOL VARIANT_TRUE", "VT_BYREF|VT_BSTR text", "VT_ERROR DISP_E_PARAMNOTFOUND".
std::wstring describeArgument(const VARIANT& argument);
// "VT_BSTR text" for a BSTR handed over directly, flagging a pointer that is no BSTR.
std::wstring describeBstr(BSTR text);

std::string toUtf8(const std::wstring& text);

// The text of a text argument, by value or by reference; empty for anything else.
std::wstring textOf(const VARIANT& argument);

} // namespace vantrel::standin

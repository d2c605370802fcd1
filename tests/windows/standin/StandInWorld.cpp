#include "StandInWorld.h"

#include <cstdio>
#include <cwchar>

namespace vantrel::standin {
namespace {

std::wstring environment(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

std::wstring fromUtf8(const std::string& text) {
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::vector<std::wstring> fields(const std::wstring& line) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find(L'\t', start);
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::wstring::npos)
            return parts;
        start = tab + 1;
    }
}

bool matches(const Failure& entry, const std::wstring& member,
             const std::vector<std::wstring>& owners) {
    if (entry.member != member)
        return false;
    if (entry.owner == L"*")
        return true;
    for (const std::wstring& owner : owners)
        if (owner == entry.owner)
            return true;
    return false;
}

std::wstring typeName(VARTYPE type) {
    static const std::pair<VARTYPE, const wchar_t*> kNames[] = {
        {VT_EMPTY, L"VT_EMPTY"},     {VT_NULL, L"VT_NULL"}, {VT_I2, L"VT_I2"},
        {VT_I4, L"VT_I4"},           {VT_BSTR, L"VT_BSTR"}, {VT_DISPATCH, L"VT_DISPATCH"},
        {VT_ERROR, L"VT_ERROR"},     {VT_BOOL, L"VT_BOOL"}, {VT_VARIANT, L"VT_VARIANT"},
        {VT_UNKNOWN, L"VT_UNKNOWN"},
    };
    std::wstring name = (type & VT_BYREF) ? L"VT_BYREF|" : L"";
    for (const auto& [known, text] : kNames)
        if (known == (type & VT_TYPEMASK))
            return name + text;
    return name + L"VT_" + std::to_wstring(type & VT_TYPEMASK);
}

std::wstring boolText(VARIANT_BOOL value) {
    if (value == VARIANT_TRUE)
        return L"VARIANT_TRUE";
    if (value == VARIANT_FALSE)
        return L"VARIANT_FALSE";
    return std::to_wstring(value);
}

} // namespace

std::string toUtf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

StandInWorld& StandInWorld::instance() {
    static StandInWorld world;
    return world;
}

void StandInWorld::reload() {
    *this = StandInWorld();
    const std::wstring path = environment(L"VANTREL_STANDIN_CONFIG");
    if (path.empty())
        return;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return;
    std::string bytes;
    char chunk[4096];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.append(chunk, read);
    std::fclose(file);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string raw = bytes.substr(start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::vector<std::wstring> f = fields(fromUtf8(raw));
        if (f[0] == L"appvar" && f.size() >= 3) {
            m_applicationOrder.emplace_back(f[1], f[2]);
        } else if (f[0] == L"name" && f.size() >= 3) {
            m_names[f[1]] = f[2];
        } else if (f[0] == L"var" && f.size() >= 5) {
            m_variables[f[1]].push_back({f[2], f[3], f[4] == L"1"});
        } else if (f[0] == L"fail" && f.size() >= 4) {
            m_failures.push_back({f[1], f[2], f[3], f.size() >= 5 && f[4] == L"deferred"});
        } else if (f[0] == L"hang" && f.size() >= 3) {
            const DWORD ms =
                f.size() >= 4 ? DWORD(std::wcstoul(f[3].c_str(), nullptr, 10)) : INFINITE;
            m_hangs.push_back({{f[1], f[2], L"", false}, ms});
        }
    }
}

std::shared_ptr<VariableList> StandInWorld::applicationVariables() const {
    auto list = std::make_shared<VariableList>();
    for (const auto& [name, value] : m_applicationOrder)
        list->push_back(std::make_shared<VariableData>(VariableData{name, value, false}));
    return list;
}

std::wstring StandInWorld::documentName(const std::wstring& path) const {
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring stem = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = stem.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
        stem.erase(dot);
    const auto named = m_names.find(stem);
    return named == m_names.end() ? stem : named->second;
}

std::shared_ptr<VariableList> StandInWorld::documentVariables(const std::wstring& name) const {
    auto list = std::make_shared<VariableList>();
    const auto found = m_variables.find(name);
    if (found != m_variables.end())
        for (const VariableData& variable : found->second)
            list->push_back(std::make_shared<VariableData>(variable));
    return list;
}

std::optional<Failure> StandInWorld::failure(const std::wstring& member,
                                             const std::vector<std::wstring>& owners) const {
    for (const Failure& entry : m_failures)
        if (matches(entry, member, owners))
            return entry;
    return std::nullopt;
}

DWORD StandInWorld::hangMilliseconds(const std::wstring& member,
                                     const std::vector<std::wstring>& owners) const {
    for (const auto& [entry, milliseconds] : m_hangs)
        if (matches(entry, member, owners))
            return milliseconds;
    return 0;
}

void StandInWorld::log(const std::wstring& line) const {
    const std::wstring path = environment(L"VANTREL_STANDIN_LOG");
    if (path.empty())
        return;
    FILE* file = _wfopen(path.c_str(), L"ab");
    if (!file)
        return;
    const std::string text = toUtf8(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

std::wstring describeBstr(BSTR text) {
    if (!text)
        return L"VT_BSTR(null)";
    // A real BSTR carries its length in front of the text.
    if (SysStringLen(text) != std::wcslen(text))
        return L"VT_BSTR(not a BSTR)";
    return L"VT_BSTR " + std::wstring(text);
}

std::wstring describeArgument(const VARIANT& argument) {
    const VARTYPE type = argument.vt;
    if (type == VT_BSTR)
        return describeBstr(argument.bstrVal);
    if (type == (VT_BYREF | VT_BSTR)) {
        if (!argument.pbstrVal)
            return L"VT_BYREF|VT_BSTR(null)";
        return L"VT_BYREF|" + describeBstr(*argument.pbstrVal);
    }
    if (type == VT_BOOL)
        return L"VT_BOOL " + boolText(argument.boolVal);
    if (type == VT_ERROR)
        return argument.scode == DISP_E_PARAMNOTFOUND
                   ? L"VT_ERROR DISP_E_PARAMNOTFOUND"
                   : L"VT_ERROR " + std::to_wstring(static_cast<unsigned long>(argument.scode));
    if (type == VT_I4)
        return L"VT_I4 " + std::to_wstring(argument.lVal);
    if (type == VT_I2)
        return L"VT_I2 " + std::to_wstring(argument.iVal);
    return typeName(type);
}

std::wstring textOf(const VARIANT& argument) {
    if (argument.vt == VT_BSTR && argument.bstrVal)
        return std::wstring(argument.bstrVal, SysStringLen(argument.bstrVal));
    if (argument.vt == (VT_BYREF | VT_BSTR) && argument.pbstrVal && *argument.pbstrVal)
        return std::wstring(*argument.pbstrVal, SysStringLen(*argument.pbstrVal));
    return {};
}

} // namespace vantrel::standin

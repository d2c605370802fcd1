/*
 * Lists the processes of a Windows machine from a tool-help snapshot, each with its owner as SID
 * text, and ends one by its id. The listing and the lookup of the current user share one token
 * reader, so the two texts are equal for the same account. A process whose owner cannot be read
 * stays in the list with an empty owner, while a failed snapshot, user lookup or termination is
 * thrown with the system's message.
 */
#include "env/SystemProcessTable.h"

#include "reportapp/com/SystemMessage.h"
#include "reportapp/com/WideText.h"

#include <windows.h>

#include <sddl.h>
#include <tlhelp32.h>

#include <memory>
#include <stdexcept>

namespace vantrel::env {
namespace {

using reportapp::com::systemMessage;
using reportapp::com::toUtf8;

struct HandleCloser {
    void operator()(HANDLE handle) const {
        // CreateToolhelp32Snapshot reports failure with INVALID_HANDLE_VALUE and OpenProcess with
        // null, so one deleter has to pass over both.
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct LocalDeleter {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

[[noreturn]] void throwLastError(const std::string& what) {
    throw std::runtime_error(what + ": " + systemMessage(GetLastError()));
}

// The user SID of a process's token as text ("S-1-5-21-..."), or empty when it cannot be read.
std::string tokenUser(HANDLE process) {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken))
        return {};
    const Handle token(rawToken);
    DWORD size = 0;
    // This call has no buffer and is expected to fail; it is made for the needed byte count it
    // leaves in size.
    GetTokenInformation(rawToken, TokenUser, nullptr, 0, &size);
    if (size == 0)
        return {};
    // Heap blocks are aligned for TOKEN_USER and the SID that follows it.
    const auto buffer = std::make_unique<unsigned char[]>(size);
    if (!GetTokenInformation(rawToken, TokenUser, buffer.get(), size, &size))
        return {};
    wchar_t* text = nullptr;
    // The SID lies inside buffer, which must therefore live until the text is made. The system
    // allocates that text, and LocalFree has to release it.
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &text))
        return {};
    const std::unique_ptr<wchar_t, LocalDeleter> owner(text);
    return toUtf8(text);
}

// A process that may not be opened, or that ended after the snapshot, gets an empty owner instead
// of an error.
std::string ownerOf(DWORD processId) {
    const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    return process ? tokenUser(process.get()) : std::string();
}

} // namespace

std::vector<ProcessInfo> SystemProcessTable::list() {
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE)
        throwLastError("Cannot list the running processes");
    std::vector<ProcessInfo> processes;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof entry;
    if (!Process32FirstW(snapshot.get(), &entry)) {
        if (GetLastError() == ERROR_NO_MORE_FILES)
            return processes;
        throwLastError("Cannot list the running processes");
    }
    do {
        processes.push_back(
            {toUtf8(entry.szExeFile), entry.th32ProcessID, ownerOf(entry.th32ProcessID)});
    } while (Process32NextW(snapshot.get(), &entry));
    return processes;
}

std::string SystemProcessTable::currentUser() {
    std::string user = tokenUser(GetCurrentProcess());
    // An unknown user would match every process whose owner cannot be read.
    if (user.empty())
        throwLastError("Cannot read the user this program runs as");
    return user;
}

void SystemProcessTable::end(const ProcessInfo& process) {
    const std::string what =
        "Cannot end the process \"" + process.name + "\" (" + std::to_string(process.id) + ")";
    const Handle handle(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(process.id)));
    if (!handle)
        throwLastError(what);
    // The 1 becomes the exit code of the ended process. The call only starts the termination, so
    // the process may still exist for a moment after this returns.
    if (!TerminateProcess(handle.get(), 1))
        throwLastError(what);
}

} // namespace vantrel::env

/*
 * Lists the files of a folder and reads a file as UTF-8 lines, using the wide Windows calls. Paths
 * are converted to UTF-16 on the way in and found names back to UTF-8. The charset is kept as a
 * name and turned into a code page number at each readLines(), which then decodes the bytes and
 * splits them. Failed system calls become exceptions with the system's message, and owner types
 * close the handles.
 */
#include "env/SystemConnectionFolder.h"

#include "env/PathJoin.h"
#include "env/TextLines.h"
#include "reportapp/com/SystemMessage.h"
#include "reportapp/com/WideText.h"

#include <windows.h>

#include <cctype>
#include <memory>
#include <stdexcept>

namespace vantrel::env {
namespace {

using reportapp::com::codePageToUtf8;
using reportapp::com::systemMessage;
using reportapp::com::toUtf8;
using reportapp::com::toWide;

// Search handles must be closed with FindClose; CloseHandle, used below for files, does not fit
// them.
struct FindCloser {
    void operator()(HANDLE handle) const { FindClose(handle); }
};
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

[[noreturn]] void throwLastError(const std::string& what) {
    throw std::runtime_error(what + ": " + systemMessage(GetLastError()));
}

std::string upperCase(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The Windows code page of a charset name: "CP1252", "windows-1252", "UTF-8", a few ISO ones.
unsigned codePageOf(const std::string& charset) {
    const std::string name = upperCase(charset);
    unsigned codePage = 0;
    // Where the number starts in a prefixed name, or npos for the names matched whole:
    // "windows-1252" gives 8, so "1252" is read from there.
    std::size_t digits = std::string::npos;
    if (name == "UTF-8" || name == "UTF8")
        codePage = CP_UTF8;
    else if (name == "ISO-8859-1" || name == "LATIN1")
        codePage = 28591;
    else if (name == "ISO-8859-15")
        codePage = 28605;
    else if (name == "US-ASCII" || name == "ASCII" || name == "ANSI_X3.4-1968")
        codePage = 20127;
    else if (name.rfind("CP", 0) == 0)
        digits = 2;
    else if (name.rfind("WINDOWS-", 0) == 0)
        digits = 8;
    // At most five digits are taken, so the number cannot overflow; "CP" alone or "CP12x" leaves
    // the code page at 0.
    if (digits != std::string::npos && digits < name.size() && name.size() - digits <= 5 &&
        name.find_first_not_of("0123456789", digits) == std::string::npos)
        codePage = static_cast<unsigned>(std::stoul(name.substr(digits)));
    // Zero marks a name that was not recognised, and so "CP0" is refused too. A well-formed number
    // must also be a code page this system has.
    if (codePage == 0 || !IsValidCodePage(codePage))
        throw std::invalid_argument("Unknown charset \"" + charset + "\"");
    return codePage;
}

std::string readAll(const std::string& path) {
    const std::wstring widePath = toWide(path);
    // Sharing for writing lets the file be opened while another program has it open to write.
    HANDLE raw = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Failure is INVALID_HANDLE_VALUE, not null, so it is tested before the unique_ptr takes the
    // handle.
    if (raw == INVALID_HANDLE_VALUE)
        throwLastError("Cannot open the file \"" + path + "\"");
    const std::unique_ptr<void, HandleCloser> file(raw);
    std::string bytes;
    char chunk[64 * 1024];
    DWORD read = 0;
    for (;;) {
        if (!ReadFile(raw, chunk, sizeof chunk, &read, nullptr))
            throwLastError("Cannot read the file \"" + path + "\"");
        // A successful read of zero bytes marks the end of the file.
        if (read == 0)
            return bytes;
        bytes.append(chunk, read);
    }
}

} // namespace

SystemConnectionFolder::SystemConnectionFolder() : m_charset("CP" + std::to_string(GetACP())) {}

SystemConnectionFolder::SystemConnectionFolder(std::string charset)
    : m_charset(std::move(charset)) {
    // Called only for its exception: an unknown charset fails here rather than at the first file
    // read.
    codePageOf(m_charset);
}

std::vector<std::string> SystemConnectionFolder::listFiles(const std::string& folder) {
    const std::wstring pattern = toWide(joinPath(folder, "*"));
    WIN32_FIND_DATAW entry{};
    HANDLE raw = FindFirstFileW(pattern.c_str(), &entry);
    std::vector<std::string> files;
    if (raw == INVALID_HANDLE_VALUE) {
        // The folder exists but nothing in it matches, so the list is empty; a missing folder
        // gives a different error and throws.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return files;
        throwLastError("Cannot list the folder \"" + folder + "\"");
    }
    const std::unique_ptr<void, FindCloser> search(raw);
    do {
        // This also drops the "." and ".." entries, which are directories.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(joinPath(folder, toUtf8(entry.cFileName)));
    } while (FindNextFileW(raw, &entry));
    // FindNextFileW returns false at the end and on failure alike; the last error tells which it
    // was.
    if (GetLastError() != ERROR_NO_MORE_FILES)
        throwLastError("Cannot list the folder \"" + folder + "\"");
    return files;
}

std::vector<std::string> SystemConnectionFolder::readLines(const std::string& path) {
    return splitLines(codePageToUtf8(readAll(path), codePageOf(m_charset)));
}

} // namespace vantrel::env

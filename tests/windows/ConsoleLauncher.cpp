// Started in a pseudo console: sets the console's output code page, then runs a command line
// with the console's own input and output as its standard handles, as a command prompt does,
// and exits with its exit code. Arguments: CODE-PAGE COMMAND-LINE [SCREEN-FILE]; with a screen
// file, the console's rows as it shows them at the end are written there, one UTF-8 line each.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

bool writeScreen(HANDLE output, const wchar_t* path) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info))
        return false;
    std::wstring rows;
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterW(output, row.data(), static_cast<DWORD>(row.size()),
                                         COORD{0, y}, &read))
            return false;
        row.resize(read);
        row.erase(row.find_last_not_of(L' ') + 1);
        rows += row + L"\n";
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, rows.data(), static_cast<int>(rows.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, rows.data(), static_cast<int>(rows.size()), text.data(), size,
                        nullptr, nullptr);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    CloseHandle(file);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 3 && argc != 4)
        return 90;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE input = CreateFileW(L"CONIN$", access, share, &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE output = CreateFileW(L"CONOUT$", access, share, &inherit, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE)
        return 91;
    if (!SetConsoleOutputCP(static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10))))
        return 92;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    std::wstring command = argv[2];
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return 93;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 94;
    GetExitCodeProcess(process.hProcess, &code);
    if (argc == 4 && !writeScreen(output, argv[3]))
        return 95;
    return static_cast<int>(code);
}

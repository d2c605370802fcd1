// Started in a pseudo console: sets the console's output code page, then runs a command line
// with the console's own input and output as its standard handles, as a command prompt does,
// and exits with its exit code. Arguments: CODE-PAGE COMMAND-LINE.
#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 3)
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
    return static_cast<int>(code);
}

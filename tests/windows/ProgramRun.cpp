/*
 * Runs a program to its end with redirected standard handles and returns its exit code and output
 * lines. Output goes to files in the caller's folder, not pipes, so the child can't block on a
 * full pipe and nothing has to read while it runs. The files are read only after the process has
 * ended.
 */
#include "ProgramRun.h"

#include "TempFolder.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

#include <stdexcept>

namespace vantrel::windows_test {
namespace {

using reportapp::com::toWide;

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    // TRUE makes the handle inheritable; without it the child could not use the handle as a
    // standard handle.
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    HANDLE file = CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &security, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("Cannot open " + path.string());
    return file;
}

} // namespace

ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder) {
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    for (const std::string& arg : args)
        commandLine += L" \"" + toWide(arg) + L"\"";
    const auto outPath = folder / L"stdout.txt";
    const auto errPath = folder / L"stderr.txt";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Reading from NUL gives end of file at once, so a program that reads its input doesn't hang.
    startup.hStdInput = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr,
                                        nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child has its own inherited copies by now. Closing ours before the check below releases
    // them when the start failed too.
    CloseHandle(startup.hStdInput);
    CloseHandle(startup.hStdOutput);
    CloseHandle(startup.hStdError);
    if (!started)
        throw std::runtime_error("Cannot start " + program.string());
    ProgramRun run;
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 99);
    // TerminateProcess only begins the ending, so this wait makes the exit code final; a program
    // stopped after the minute reports 99.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = fileLines(outPath);
    run.err = fileLines(errPath);
    return run;
}

} // namespace vantrel::windows_test

/*
 * Runs a program inside a pseudo console and collects what the console shows. Both public
 * functions go through runInConsoleOf, which connects two pipes to the console, starts
 * console_launcher.exe in it with the program's command line, and drains the output on a second
 * thread until the console is closed. The raw output then loses its control sequences.
 * runInConsole also has the launcher save the final rows to a file and reads them back.
 */
#include "PseudoConsole.h"

#include "TempFolder.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace vantrel::windows_test {
namespace {

using reportapp::com::toWide;

struct HandleCloser {
    void operator()(void* handle) const {
        // unique_ptr skips the deleter only for null, so INVALID_HANDLE_VALUE has to be ruled out
        // here.
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Drops the escape and control sequences a pseudo console paints its screen with.
std::string withoutControls(const std::string& screen) {
    std::string text;
    // For example, "\x1b[31mHi\r\n" becomes "Hi\n". In each branch i stops on the last character
    // of the sequence, and the loop's own ++i steps past it.
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] != '\x1b') {
            if (screen[i] != '\r')
                text += screen[i];
            continue;
        }
        if (i + 1 < screen.size() && screen[i + 1] == '[') {
            // A sequence opened by ESC [ runs to its first character from '@' to '~', such as the
            // m of a colour change.
            i += 2;
            while (i < screen.size() && !(screen[i] >= '@' && screen[i] <= '~'))
                ++i;
        } else if (i + 1 < screen.size() && screen[i + 1] == ']') {
            // A sequence opened by ESC ], such as a window title, is dropped up to its BEL
            // character.
            while (i < screen.size() && screen[i] != '\x07')
                ++i;
        } else {
            ++i;
        }
    }
    return text;
}

// Quotes and backslashes before them doubled for one argument of a command line.
std::wstring escaped(const std::wstring& text) {
    std::wstring result;
    std::size_t backslashes = 0;
    for (const wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
        } else {
            // A quote after n backslashes gets n + 1 more: \" becomes \\\", which the launcher's
            // argument parsing turns back into \". Backslashes that no quote follows stay as they
            // are.
            if (c == L'"')
                result.append(backslashes + 1, L'\\');
            backslashes = 0;
        }
        result += c;
    }
    return result;
}

// Runs the program through the launcher in a pseudo console; the launcher writes the screen's
// rows to `screenFile` when one is named.
std::string runInConsoleOf(COORD consoleSize, const std::filesystem::path& program,
                           const std::vector<std::string>& args, unsigned codePage,
                           const std::string& input, const std::filesystem::path& screenFile) {
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    if (!CreatePipe(&inRead, &inWrite, nullptr, 0) || !CreatePipe(&outRead, &outWrite, nullptr, 0))
        throw std::runtime_error("Cannot make the pipes of a pseudo console");
    Handle inReadOwner(inRead), inWriteOwner(inWrite), outReadOwner(outRead),
        outWriteOwner(outWrite);
    HPCON console = nullptr;
    if (FAILED(CreatePseudoConsole(consoleSize, inRead, outWrite, 0, &console)))
        throw std::runtime_error("Cannot create a pseudo console");

    // The screen is read while the program runs, so the console never waits for room.
    std::string screen;
    // The thread appends to screen by reference, so screen may be used only after the join below.
    std::thread reader([&screen, outRead] {
        char chunk[4096];
        DWORD read = 0;
        while (ReadFile(outRead, chunk, sizeof chunk, &read, nullptr) && read > 0)
            screen.append(chunk, read);
    });

    // The launcher gives the program the console's own handles, as a command prompt does.
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const std::string& arg : args)
        line += L" \"" + toWide(arg) + L"\"";
    // The whole program line is escaped into one quoted argument, so the launcher receives it
    // intact as its COMMAND-LINE.
    std::wstring command = L"\"" + (programFolder() / L"console_launcher.exe").wstring() + L"\" " +
                           std::to_wstring(codePage) + L" \"" + escaped(line) + L"\"";
    if (!screenFile.empty())
        command += L" \"" + screenFile.wstring() + L"\"";

    SIZE_T size = 0;
    // The first call only reports the size needed; the second sets up the list in that memory.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string attributeMemory(size, '\0');
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeMemory.data());
    InitializeProcThreadAttributeList(attributes, 1, 0, &size);
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console,
                              sizeof console, nullptr, nullptr);
    STARTUPINFOEXW startup{};
    // The size must be that of the extended structure, or the attribute list that ties the child
    // to the console is not accepted.
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                                        EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                        &startup.StartupInfo, &process);
    DeleteProcThreadAttributeList(attributes);
    if (started) {
        DWORD written = 0;
        if (!input.empty())
            WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
        if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // The reader must still be running here, since closing the console can flush last output into
    // the pipe. ReadFile ends only once every write end is closed, ours included, so the reset has
    // to come before the join.
    ClosePseudoConsole(console);
    outWriteOwner.reset();
    reader.join();
    // Thrown only after the join, because destroying a joinable thread would terminate the test
    // program.
    if (!started)
        throw std::runtime_error("Cannot start the console launcher");
    return withoutControls(screen);
}

} // namespace

std::string runInPseudoConsole(const std::filesystem::path& program,
                               const std::vector<std::string>& args, unsigned codePage,
                               const std::string& input) {
    // The empty path means no screen file, so the launcher gets just two arguments.
    return runInConsoleOf(COORD{200, 50}, program, args, codePage, input, {});
}

ConsoleRun runInConsole(const std::filesystem::path& program, const std::vector<std::string>& args,
                        unsigned codePage, short columns) {
    const TempFolder folder;
    const std::filesystem::path screenFile = folder.path() / L"screen.txt";
    ConsoleRun run;
    run.shown = runInConsoleOf(COORD{columns, 50}, program, args, codePage, {}, screenFile);
    // The launcher writes the file before it exits, and runInConsoleOf has waited for that.
    run.screen = fileLines(screenFile);
    return run;
}

} // namespace vantrel::windows_test

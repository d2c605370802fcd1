#include "reportapp/com/WideText.h"
#include "windows/StandIn.h"
#include "windows/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::winuitest {
namespace {

using reportapp::com::toUtf8;
using reportapp::com::toWide;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;

// The child-window ids of the main window's controls that the test works.
constexpr int kCommand1 = 103;
constexpr int kTargetFolder = 106;
constexpr int kSrcFiles = 108;
constexpr int kLogonType = 111;
constexpr int kLogBox = 116;
constexpr int kStatus = 190;

// Passed through EnumWindows as its LPARAM: process and windowClass say what to look for, and
// window receives the answer. StartedProgram::window fills it by position, so the order of the
// fields matters.
struct FoundWindow {
    DWORD process;
    HWND window = nullptr;
    std::wstring windowClass = L"VantrelMainForm";
};

BOOL CALLBACK findWindow(HWND window, LPARAM found) {
    auto* wanted = reinterpret_cast<FoundWindow*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    // The class alone would not do, since a class such as #32770, that of the standard dialogs, is
    // shared by many programs.
    if (process == wanted->process && className == wanted->windowClass) {
        wanted->window = window;
        // FALSE ends the enumeration at the first match and makes EnumWindows itself return FALSE,
        // so that result says nothing about an error.
        return FALSE;
    }
    return TRUE;
}

// A window's text; GetWindowText would not ask a window of another process for it.
std::string textOf(HWND window) {
    // The extra character is for the terminating null, which WM_GETTEXT counts in the buffer size
    // but not in its result: "Sales" needs 6 and returns 5, and the text is then cut to 5.
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    const auto length = static_cast<int>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return toUtf8(text);
}

// Waits for the condition, checking it every tenth of a second for at most a minute.
template <typename Condition> bool waitFor(Condition done) {
    // The condition is tested before the first sleep, so one that already holds costs no time.
    for (int i = 0; i < 600; ++i) {
        if (done())
            return true;
        Sleep(100);
    }
    return false;
}

// Sends the notification a control would send its parent. It is needed because selecting a list
// entry by message, unlike a click, raises no notification and the window would not learn of the
// change.
void command(HWND window, int id, int code) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, code),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// vantrel.exe, copied beside this program, started on a source folder; ended if still
// running when the test is over.
class StartedProgram {
public:
    explicit StartedProgram(const std::filesystem::path& source) {
        // The quotes keep paths with spaces whole. The string must be writable, as CreateProcessW
        // may alter the command line in place.
        std::wstring commandLine = L"\"" +
                                   (windows_test::programFolder() / L"vantrel.exe").wstring() +
                                   L"\" --source \"" + source.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        m_started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &m_process);
    }
    ~StartedProgram() {
        if (!m_started)
            return;
        // A timeout of zero only asks whether the process is still running. Ending it here keeps a
        // failed assertion from leaving the program behind.
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 99);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    // A copy would close the same two handles a second time.
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool started() const { return m_started; }
    // The program's first top-level window of the class; null when none came.
    HWND window(const wchar_t* windowClass) const {
        FoundWindow found{m_process.dwProcessId, nullptr, windowClass};
        // The program needs time to create its window, so the enumeration is repeated until one is
        // found or waitFor gives up.
        waitFor([&found] {
            EnumWindows(findWindow, reinterpret_cast<LPARAM>(&found));
            return found.window != nullptr;
        });
        return found.window;
    }
    // The exit code once the program has ended; 99 when it did not.
    DWORD exitCode() const {
        DWORD code = 99;
        // The wait must come first, as GetExitCodeProcess gives STILL_ACTIVE for a process that is
        // still running.
        if (WaitForSingleObject(m_process.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
};

// Driven by messages as a user's clicks drive it, against the stand-in in process or, as the
// environment says, in its own process.
TEST(VantrelEndToEndTest, StartExportsTheSelectedReportsAndTheLogShowsTheRun) {
    // Declared first and so destroyed last, after the program working in it has been ended.
    windows_test::TempFolder folder;
    // The order matters: create_directory makes one level only, so "in" must exist before
    // "in\\out".
    for (const char* name : {"in", "in\\out"})
        std::filesystem::create_directory(folder.path() / name);
    for (const char* report : {"in\\Broken.rep", "in\\Sales.rep", "in\\Stock.rep"})
        folder.write(report, "report");
    const windows_test::StandIn standIn(folder);
    standIn.configure("appvar\tUSERPROFILE\t" + folder.file("in") +
                      "\nfail\tBroken\tRefreshDocument\tThe database is not available\n");
    const std::string failure =
        windows_test::StandIn::slotFailureText("The database is not available");

    const StartedProgram program(folder.path() / L"in");
    ASSERT_TRUE(program.started());
    HWND window = program.window(L"VantrelMainForm");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window), "Vantrel");

    // Every report, no logon, and the subfolder out as the target.
    SendMessageW(GetDlgItem(window, kSrcFiles), LB_SETSEL, TRUE, -1);
    SendMessageW(GetDlgItem(window, kLogonType), LB_SETCURSEL, 1, 0);
    command(window, kLogonType, LBN_SELCHANGE);
    HWND targets = GetDlgItem(window, kTargetFolder);
    // List entries count from zero, so the last one is at the count less one.
    SendMessageW(targets, LB_SETCURSEL, SendMessageW(targets, LB_GETCOUNT, 0, 0) - 1, 0);
    command(window, kTargetFolder, LBN_DBLCLK);
    SendMessageW(GetDlgItem(window, kCommand1), BM_CLICK, 0, 0);

    HWND logBox = GetDlgItem(window, kLogBox);
    ASSERT_TRUE(waitFor([logBox] {
        return textOf(logBox).find("Job finished at") != std::string::npos;
    })) << textOf(logBox);
    // Waited for separately, because the button's text may change only after the last log line has
    // appeared.
    EXPECT_TRUE(waitFor(
        [window] { return textOf(GetDlgItem(window, kCommand1)) == "Start creating reports"; }));
    std::vector<std::string> lines;
    const std::string log = textOf(logBox);
    // Takes only lines closed by a line break. For "a\r\nb\r\n" the starts are 0, 3 and 6; nothing
    // is found from 6, which ends the loop.
    for (std::size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(log.substr(start, end - start));
    // With fewer than two lines, the range below that leaves out the first and the last would be
    // invalid.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_THAT(lines.front(), StartsWith("Job started at"));
    const std::string out = folder.file("in\\out");
    // Broken.rep fails after its "Saving to" line, and the run goes on with the next report
    // instead of stopping.
    const std::vector<std::string> expected = {"Standalone mode",
                                               "Login ok",
                                               "Processing: Broken.rep",
                                               "Open report file",
                                               "Refreshing report",
                                               "Calling export routine",
                                               "Saving to " + out + "\\Broken.xls",
                                               failure,
                                               "Error while processing " +
                                                   folder.file("in\\Broken.rep"),
                                               "Processing: Sales.rep",
                                               "Open report file",
                                               "Refreshing report",
                                               "Calling export routine",
                                               "Saving to " + out + "\\Sales.xls",
                                               "Processing: Stock.rep",
                                               "Open report file",
                                               "Refreshing report",
                                               "Calling export routine",
                                               "Saving to " + out + "\\Stock.xls",
                                               "Closing Business Objects"};
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
                ElementsAreArray(expected));
    EXPECT_EQ(folder.read("in\\out\\Sales.xls"), "Excel\r\nSales\r\n");
    EXPECT_THAT(textOf(GetDlgItem(window, kStatus)),
                StartsWith("Exported 2 of 3 reports, 1 failed"));
    EXPECT_THAT(textOf(GetDlgItem(window, kStatus)), ::testing::EndsWith("; failed: Broken.rep"));

    // Posted rather than sent, so the test does not block on the closing window and exitCode()
    // sets the time limit. The expected code is 0 although one report failed.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(), 0u);
}

TEST(VantrelEndToEndTest, AMissingSourceFolderIsShownInABoxAndEndsWithTheUsageStatus) {
    windows_test::TempFolder folder;
    const StartedProgram program(folder.path() / L"missing");
    ASSERT_TRUE(program.started());
    HWND box = program.window(L"#32770");
    ASSERT_NE(box, nullptr);
    const std::string expected =
        "the source folder \"" + folder.file("missing") + "\" does not exist";
    // The box shows before its text is filled in, so the text is read until it has come.
    std::string shown;
    // Up to 200 readings with 50 ms between them, about ten seconds in all.
    for (int attempt = 0; attempt < 200 && shown.find(expected) == std::string::npos; ++attempt) {
        if (attempt > 0)
            Sleep(50);
        // Emptied for each round, so that only the current texts are compared.
        shown.clear();
        // Gathers the text of every child, buttons included, so the test need not know which one
        // holds the message.
        for (HWND part = GetWindow(box, GW_CHILD); part; part = GetWindow(part, GW_HWNDNEXT))
            shown += textOf(part) + "\n";
    }
    EXPECT_THAT(shown, ::testing::HasSubstr(expected));
    // A zero high word in the WM_COMMAND is BN_CLICKED, so this acts as a click on OK.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.exitCode(), 64u);
}

} // namespace
} // namespace vantrel::winuitest

/*
 * Tests the process table and KillProcess on real child processes. NamedChild copies sleeper.exe
 * into a TempFolder under a chosen name and starts it, so a test controls the image name that the
 * table sees. The tests then look the child up by its id or read its exit code to learn whether it
 * was ended.
 */
#include "TempFolder.h"

#include "env/KillProcess.h"
#include "env/SystemProcessTable.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

namespace vantrel::windows_test {
namespace {

// A copy of the sleeper program started under another name, ended at the latest at the end.
class NamedChild {
public:
    NamedChild(const TempFolder& folder, const std::wstring& name) {
        const std::filesystem::path image = folder.path() / name;
        std::filesystem::copy_file(programFolder() / L"sleeper.exe", image);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + image.wstring() + L"\"";
        // CreateProcessW may write into the command line, so it gets the mutable buffer, not a
        // literal.
        m_started = CreateProcessW(image.wstring().c_str(), commandLine.data(), nullptr, nullptr,
                                   FALSE, 0, nullptr, nullptr, &startup, &m_process);
    }
    ~NamedChild() {
        if (!m_started)
            return;
        TerminateProcess(m_process.hProcess, 0);
        // Termination is asynchronous, and Windows won't delete the image file of a running
        // process. The tests declare the folder before the child, so the child is gone before the
        // folder is destroyed.
        WaitForSingleObject(m_process.hProcess, 5000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }

    bool started() const { return m_started; }
    DWORD id() const { return m_process.dwProcessId; }
    // The exit code once it has ended within the time, or STILL_ACTIVE.
    DWORD exitCodeAfter(DWORD milliseconds) const {
        WaitForSingleObject(m_process.hProcess, milliseconds);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
};

TEST(ProcessTableWindowsTest, ListsAChildWithItsImageNameAndTheCurrentUser) {
    TempFolder folder;
    // A name no job's KillProcess matches, as vantrel-batch.exe may run beside this test.
    NamedChild child(folder, L"vantrel-child.exe");
    ASSERT_TRUE(child.started());
    env::SystemProcessTable table;

    const std::vector<env::ProcessInfo> processes = table.list();
    // The search goes by id because other processes could carry the same name.
    const auto found = std::find_if(processes.begin(), processes.end(),
                                    [&](const env::ProcessInfo& p) { return p.id == child.id(); });

    ASSERT_NE(found, processes.end());
    EXPECT_EQ(found->name, "vantrel-child.exe");
    EXPECT_EQ(found->owner, table.currentUser());
    EXPECT_EQ(table.currentUser().rfind("S-1-", 0), 0u) << table.currentUser();
}

TEST(ProcessTableWindowsTest, KillProcessEndsNamesThatContainTheTextAndNoOthers) {
    TempFolder folder;
    // "xbusobj.exe" contains "busobj.exe"; in "busobjx.exe" the x breaks the match.
    NamedChild matching(folder, L"xbusobj.exe");
    NamedChild other(folder, L"busobjx.exe");
    ASSERT_TRUE(matching.started());
    ASSERT_TRUE(other.started());
    env::SystemProcessTable table;

    env::KillProcess(table, "busobj.exe");

    // Code 1 shows that the child was ended, as a sleeper that runs out its minute returns 0. The
    // other child is then polled without waiting.
    EXPECT_EQ(matching.exitCodeAfter(10000), 1u);
    EXPECT_EQ(other.exitCodeAfter(0), STILL_ACTIVE);
}

TEST(ProcessTableWindowsTest, EndingAProcessThatIsGoneIsAnError) {
    env::SystemProcessTable table;
    EXPECT_THROW(table.end({"gone.exe", 0xFFFFFFF0u, table.currentUser()}), std::runtime_error);
}

} // namespace
} // namespace vantrel::windows_test

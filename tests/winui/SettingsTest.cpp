/*
 * Checks that the prompt reader's logon and the run options pass correctly between their windows
 * and what lies behind them. The logon test types into a window, clicks, and then looks for the
 * user and system in the registry and the password among the Windows credentials, before a second
 * store reads them back. The run options test feeds pairs of texts to a window and checks which it
 * takes. The tests share one registry key and one credential, emptied before and after each test,
 * and a recorder of the messages the windows raise.
 */
#include "WinuiWorld.h"

#include "winui/CredentialManagerStore.h"
#include "winui/PromptLogonWindow.h"
#include "winui/RegistrySettings.h"
#include "winui/RunOptionsWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <wincred.h>

namespace vantrel::winuitest {
namespace {

using desk::Control;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Everything under this key is deleted by clear(), so it must never name a key that holds real
// settings.
constexpr const wchar_t* kRoot = L"Software\\VantrelTest";
constexpr const wchar_t* kTarget = L"VantrelTest/PromptReaderPassword";

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { clear(); }
    ~SettingsTest() override { clear(); }
    // The results are ignored because the key and the credential are usually absent, as on a first
    // run.
    static void clear() {
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
        CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0);
    }

    winui::RegistrySettings m_settings{kRoot};
    winui::CredentialManagerStore m_credentials{kTarget};
    RecordingMessages m_messages;
};

TEST_F(SettingsTest, ThePromptReadersLogonGoesToTheRegistryAndItsPasswordToTheCredentials) {
    desk::PromptReaderStore store(m_settings, m_credentials);
    {
        // The inner block destroys this window before the stored values are examined.
        winui::PromptLogonWindow logon(store, m_messages, nullptr);
        SetWindowTextW(logon.child(Control::PromptReaderUser), L"J\u00f6rg");
        SetWindowTextW(logon.child(Control::PromptReaderPassword), L"s\u00e9cret");
        SetWindowTextW(logon.child(Control::PromptReaderSystem), L"CMS2");
        click(GetDlgItem(logon.hwnd(), 405));
        EXPECT_FALSE(logon.isOpen());
    }
    EXPECT_THAT(m_messages.shown, IsEmpty());
    wchar_t user[64] = {};
    // RegGetValueW counts in bytes, not characters: 64 wide characters make 128.
    DWORD size = sizeof user;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\VantrelTest\\promptReader", L"user",
                           RRF_RT_REG_SZ, nullptr, user, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(user, L"J\u00f6rg");
    EXPECT_EQ(m_settings.value("promptReader/system"), "CMS2");
    // The literal is split because a hex escape takes every hex digit that follows, so the c of
    // "cret" would be read as part of \xa9.
    EXPECT_EQ(m_credentials.readPassword().password, std::optional<std::string>("s\xc3\xa9"
                                                                                "cret"));

    // A second store reads the same; forgetting removes the credential.
    desk::PromptReaderStore again(m_settings, m_credentials);
    std::string error;
    const logon::PromptReaderValues values = again.values(error);
    EXPECT_EQ(values.user, "J\xc3\xb6rg");
    EXPECT_EQ(values.password, "s\xc3\xa9"
                               "cret");
    winui::PromptLogonWindow logon(again, m_messages, nullptr);
    EXPECT_EQ(textOf(logon.child(Control::PromptReaderPassword)), "") << "never shown";
    // BM_SETCHECK changes the box without sending the window a BN_CLICKED.
    SendMessageW(logon.child(Control::ForgetPassword), BM_SETCHECK, BST_CHECKED, 0);
    click(GetDlgItem(logon.hwnd(), 405));
    EXPECT_EQ(m_credentials.readPassword().password, std::nullopt);
    // A credential that is absent gives no password and no error either.
    EXPECT_THAT(m_credentials.readPassword().error, IsEmpty());
}

TEST_F(SettingsTest, RunOptionsTakeOnlyNumbersInTheirRanges) {
    struct Case {
        const wchar_t* timeout;
        const wchar_t* retries;
        bool taken;
    };
    // Fractions are taken for the timeout but not for the retries, and zero is taken for both.
    const Case cases[] = {
        {L"12.5", L"3", true}, {L"0", L"0", true},    {L"abc", L"1", false}, {L"-1", L"1", false},
        {L"1e9", L"1", false}, {L"5", L"1.5", false}, {L"5", L"101", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeout << " " << c.retries);
        m_messages.shown.clear();
        // The timeout is given in milliseconds and shown in seconds, so 2500 appears as 2.5.
        winui::RunOptionsWindow options(
            {std::chrono::milliseconds(2500), 1, "{name}_{today}", "Region", "North,South"},
            m_messages, nullptr);
        EXPECT_EQ(textOf(options.child(Control::ReportTimeout)), "2.5");
        EXPECT_EQ(textOf(options.child(Control::Retries)), "1");
        EXPECT_EQ(textOf(options.child(Control::BurstValues)), "North,South");
        EXPECT_THAT(textOf(options.child(Control::DateTokenHelp)),
                    ::testing::StartsWith("Prompt values and the name template"));
        SetWindowTextW(options.child(Control::ReportTimeout), c.timeout);
        SetWindowTextW(options.child(Control::Retries), c.retries);
        EXPECT_EQ(options.accept(), c.taken);
        // A refused entry leaves the window open with exactly one message, so the user can correct
        // it.
        EXPECT_EQ(options.isOpen(), !c.taken);
        EXPECT_THAT(m_messages.shown, SizeIs(c.taken ? 0 : 1));
        if (c.taken) {
            EXPECT_EQ(options.result()->retries, std::wcstol(c.retries, nullptr, 10));
            EXPECT_EQ(options.result()->nameTemplate, "{name}_{today}");
            EXPECT_EQ(options.result()->burstPrompt, "Region");
        }
    }
}

} // namespace
} // namespace vantrel::winuitest

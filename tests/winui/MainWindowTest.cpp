#include "WinuiWorld.h"

#include "reportapp/com/WideText.h"
#include "winui/ControlTable.h"
#include "winui/MainWindow.h"
#include "winui/MessageLoop.h"
#include "winui/NewFolderWindow.h"
#include "winui/PromptLogonWindow.h"
#include "winui/ReadPromptsWindow.h"
#include "winui/RunOptionsWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace vantrel::winuitest {
namespace {

using desk::Control;
using reportapp::com::toWide;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using winui::ControlSpec;
using winui::Form;
using winui::Kind;

// The window class and the style bits each kind of control is made of.
struct KindCase {
    Kind kind;
    const wchar_t* windowClass;
    LONG style; // bits that must be set
    LONG styleMask;
};
const KindCase kKinds[] = {
    {Kind::Frame, L"Button", BS_GROUPBOX, BS_TYPEMASK},
    {Kind::Label, L"Static", SS_LEFT, SS_TYPEMASK},
    {Kind::Line, L"Static", SS_ETCHEDHORZ, SS_TYPEMASK},
    {Kind::DriveList, L"ComboBox", CBS_DROPDOWNLIST, 3},
    {Kind::ComboBox, L"ComboBox", CBS_DROPDOWN, 3},
    {Kind::FolderList, L"ListBox", LBS_NOTIFY, LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_SORT},
    {Kind::FileList, L"ListBox", LBS_NOTIFY | LBS_EXTENDEDSEL,
     LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_SORT},
    {Kind::ListBox, L"ListBox", LBS_NOTIFY,
     LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_MULTIPLESEL | LBS_SORT},
    {Kind::Button, L"Button", BS_PUSHBUTTON, BS_TYPEMASK},
    {Kind::CheckBox, L"Button", BS_AUTOCHECKBOX, BS_TYPEMASK},
    {Kind::OptionButton, L"Button", BS_AUTORADIOBUTTON, BS_TYPEMASK},
    {Kind::Edit, L"Edit", 0, ES_PASSWORD | ES_MULTILINE},
    {Kind::Number, L"Edit", 0, ES_PASSWORD | ES_MULTILINE},
    {Kind::Password, L"Edit", ES_PASSWORD, ES_PASSWORD | ES_MULTILINE},
    {Kind::LogBox, L"Edit", ES_MULTILINE | WS_VSCROLL, ES_MULTILINE | WS_VSCROLL | ES_READONLY},
};

std::vector<std::string> logLines(HWND box) {
    std::vector<std::string> lines;
    std::string text = textOf(box);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// The file dialogs a shortcut opened, each cancelled as it comes.
int g_fileDialogs = 0;

BOOL CALLBACK cancelFileDialog(HWND window, LPARAM) {
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    ++g_fileDialogs;
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    return FALSE;
}

void CALLBACK lookForFileDialog(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), cancelFileDialog, 0);
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() : m_window(m_world.services(), false) { m_window.show(); }

    HWND control(Control name) const { return m_window.child(name); }
    std::vector<std::string> log() const { return logLines(control(Control::LogBox)); }
    void choose(Control list, int index) {
        const bool combo = list == Control::SrcDrive || list == Control::TargetDrive;
        SendMessageW(control(list), combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index),
                     0);
        notify(control(list), combo ? CBN_SELCHANGE : LBN_SELCHANGE);
    }
    int selected(Control list) const {
        return static_cast<int>(SendMessageW(control(list), LB_GETCURSEL, 0, 0));
    }
    bool enabled(Control name) const { return IsWindowEnabled(control(name)); }
    bool checked(Control name) const {
        return SendMessageW(control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Selects the named reports in SrcFiles.
    void selectReports(const std::vector<std::string>& names) {
        const std::vector<std::string> shown = entries(control(Control::SrcFiles));
        for (std::size_t i = 0; i < shown.size(); ++i)
            SendMessageW(control(Control::SrcFiles), LB_SETSEL,
                         std::find(names.begin(), names.end(), shown[i]) != names.end(),
                         static_cast<LPARAM>(i));
    }
    std::string openFolder(Control list) const {
        const std::vector<std::string> rows = entries(control(list));
        const auto row = static_cast<std::size_t>(selected(list));
        return row < rows.size() ? rows[row] : std::string();
    }
    // Starts a job over both reports, without a logon, into out; the click returns at once
    // and the run's lines wait for the window's messages.
    void startJob(const std::string& standInConfiguration) {
        m_world.standIn.configure(standInConfiguration);
        m_window.logic().openTargetFolder(m_world.path("out"));
        selectReports({"Sales.rep", "Stock.rep"});
        choose(Control::LogonType, 1);
        SendMessageW(control(Control::Command1), BM_CLICK, 0, 0);
    }
    // A job whose first refresh takes a while; true once that refresh runs.
    bool startSlowJob() {
        startJob("hang\tSales\tRefreshDocument\t1500\n");
        return pumpUntil([this] { return !log().empty() && log().back() == "Refreshing report"; });
    }
    bool runEnded() {
        return pumpUntil([this] { return !m_window.logic().busy(); });
    }
    // Every form, shown: the main window's dialogs opened from its buttons, the others made.
    std::vector<std::pair<Form, winui::FormWindow*>> showEveryForm() {
        click(control(Control::crNewFolder));
        click(control(Control::RPOpen));
        if (!pumpUntil([this] { return m_window.readPrompts() != nullptr; }))
            return {};
        m_logon.emplace(m_world.promptReader, m_world.messages, m_window.hwnd());
        m_options.emplace(desk::RunOptions{}, m_world.messages, m_window.hwnd());
        m_logon->show();
        m_options->show();
        return {{Form::MainForm, &m_window},
                {Form::NewFolder, m_window.newFolder()},
                {Form::ReadPrompts, m_window.readPrompts()},
                {Form::PromptLogon, &*m_logon},
                {Form::RunOptions, &*m_options}};
    }

    WinuiWorld m_world;
    winui::MainWindow m_window;
    std::optional<winui::PromptLogonWindow> m_logon;
    std::optional<winui::RunOptionsWindow> m_options;
};

TEST_F(MainWindowTest, EveryFormHasItsControlsWithTheirIdsKindsCaptionsPlacesAndFocusOrder) {
    const auto forms = showEveryForm();
    ASSERT_EQ(forms.size(), 5u);
    for (const auto& [form, window] : forms) {
        const winui::FormSpec& spec = winui::formSpec(form);
        SCOPED_TRACE(spec.windowClass);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->dpi(), 96u);
        EXPECT_EQ(textOf(window->hwnd()), spec.caption);
        RECT client{};
        GetClientRect(window->hwnd(), &client);
        EXPECT_EQ(client.right * 15, spec.width);
        // The main window's status bar lies below the form.
        if (form != Form::MainForm) {
            EXPECT_EQ(client.bottom * 15, spec.height);
        }

        std::vector<const ControlSpec*> focusOrder;
        for (const ControlSpec& c : winui::controlTable()) {
            if (c.form != form || c.kind == Kind::MenuItem || c.kind == Kind::StatusBar ||
                c.kind == Kind::Progress)
                continue;
            SCOPED_TRACE(c.name);
            HWND child = GetDlgItem(window->hwnd(), c.id);
            ASSERT_NE(child, nullptr);
            if (c.control) {
                EXPECT_EQ(winui::controlOf(*c.control), &c) << "one row per control";
            }
            const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                           [&c](const KindCase& k) { return k.kind == c.kind; });
            ASSERT_NE(kind, std::end(kKinds));
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            EXPECT_EQ(_wcsicmp(className, kind->windowClass), 0);
            EXPECT_EQ(GetWindowLongW(child, GWL_STYLE) & kind->styleMask, kind->style);
            if (c.kind != Kind::ComboBox && c.kind != Kind::DriveList && c.kind != Kind::Password &&
                c.kind != Kind::Number && c.kind != Kind::LogBox &&
                !(c.kind == Kind::Label && c.control)) {
                EXPECT_EQ(textOf(child), c.caption);
            }
            const RECT place = twipsOf(child, 96);
            EXPECT_EQ(place.left, c.left);
            EXPECT_EQ(place.top, c.top);
            EXPECT_EQ(place.right, c.width);
            if (c.kind != Kind::Line) {
                EXPECT_EQ(place.bottom, c.height);
            }
            EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0, c.tab >= 0);
            if (c.tab >= 0)
                focusOrder.push_back(&c);
        }
        std::stable_sort(
            focusOrder.begin(), focusOrder.end(),
            [](const ControlSpec* a, const ControlSpec* b) { return a->tab < b->tab; });
        // Win32 moves the focus through the controls that take it in their order as windows.
        std::vector<std::string> expected;
        for (const ControlSpec* c : focusOrder)
            expected.emplace_back(c->name);
        std::vector<std::string> order;
        for (HWND child = GetWindow(window->hwnd(), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)
                order.emplace_back(winui::controlById(GetDlgCtrlID(child))->name);
        EXPECT_THAT(order, ElementsAreArray(expected));
        savePicture(window->hwnd(), std::string("winui-") + spec.windowClass);
    }
    // The main window's status bar holds the progress bar; its menu holds three commands.
    EXPECT_EQ(GetParent(control(Control::Progress)), control(Control::Status));
    for (Control item : {Control::OpenJob, Control::SaveJob, Control::RunOptions})
        EXPECT_NE(GetMenuState(GetMenu(m_window.hwnd()), winui::controlOf(item)->id, MF_BYCOMMAND),
                  static_cast<UINT>(-1));
    // The prompt dialog sits at its place on the screen and starts with the focus on OK.
    RECT prompts{};
    GetWindowRect(m_window.readPrompts()->hwnd(), &prompts);
    EXPECT_EQ(prompts.left * 15, 2760);
    EXPECT_EQ(prompts.top * 15, 3750);
    EXPECT_EQ(GetWindowLongW(m_window.readPrompts()->hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW,
              WS_EX_TOOLWINDOW);
}

// The text a control shows of its own: an edit box's hint while it is empty, another
// control's caption.
std::wstring shownText(HWND control, Kind kind) {
    if (kind != Kind::Edit && kind != Kind::Password)
        return toWide(textOf(control));
    wchar_t hint[256] = {};
    SendMessageW(control, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(hint), 256);
    return hint;
}

// The rectangle a control's text takes with the padding around it, in its form's client
// pixels, as the control draws it in its font; an empty one when it shows no text.
RECT textPlace(HWND control, Kind kind) {
    const std::wstring text = shownText(control, kind);
    if (text.empty())
        return {};
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    HDC dc = GetDC(control);
    HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, place.right - place.left, 0};
    const UINT lines = kind == Kind::Label ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE;
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_NOPREFIX | lines);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    const UINT dpi = GetDpiForWindow(control);
    const int edge = GetSystemMetricsForDpi(SM_CXEDGE, dpi);
    int padBefore = 0; // padding before the text, and after it
    int padAfter = 0;
    int left = place.left;
    int top = place.top;
    switch (kind) {
    case Kind::Button: // centred, inside the raised edge
        left += (place.right - place.left - needed.right) / 2;
        top += (place.bottom - place.top - needed.bottom) / 2;
        padBefore = padAfter = edge;
        break;
    case Kind::CheckBox: // beside the box, centred from top to bottom
    case Kind::OptionButton:
        left += GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + MulDiv(4, dpi, 96);
        top += (place.bottom - place.top - needed.bottom) / 2;
        break;
    case Kind::Frame: // on the top edge, after a short stretch of it
        left += MulDiv(8, dpi, 96);
        break;
    case Kind::Edit: // inside the sunken edge and the margins
    case Kind::Password: {
        const LRESULT margins = SendMessageW(control, EM_GETMARGINS, 0, 0);
        padBefore = edge + LOWORD(margins);
        padAfter = edge + HIWORD(margins);
        left += padBefore;
        top += (place.bottom - place.top - needed.bottom) / 2;
        break;
    }
    default:
        break;
    }
    return {left - padBefore, top, left + needed.right + padAfter, top + needed.bottom};
}

// A caption or hint cut by its control's edge or hidden under a neighbour reads as another
// word.
TEST_F(MainWindowTest, EveryCaptionAndHintShowsWholeInsideItsControlAndClearOfTheOthers) {
    const auto forms = showEveryForm();
    ASSERT_EQ(forms.size(), 5u);
    for (const auto& [form, window] : forms) {
        SCOPED_TRACE(winui::formSpec(form).windowClass);
        std::vector<std::pair<const ControlSpec*, RECT>> places;
        for (const ControlSpec& c : winui::controlTable()) {
            HWND child = c.form == form ? GetDlgItem(window->hwnd(), c.id) : nullptr;
            if (!child || c.kind == Kind::StatusBar || c.kind == Kind::Progress)
                continue;
            RECT place{};
            GetWindowRect(child, &place);
            MapWindowPoints(HWND_DESKTOP, window->hwnd(), reinterpret_cast<POINT*>(&place), 2);
            places.emplace_back(&c, place);
        }
        for (const auto& [c, place] : places) {
            const bool captioned = c->kind == Kind::Label || c->kind == Kind::Button ||
                                   c->kind == Kind::CheckBox || c->kind == Kind::OptionButton ||
                                   c->kind == Kind::Frame || c->kind == Kind::Edit ||
                                   c->kind == Kind::Password;
            // Ops is its check box alone; Label3 beside it says what it ticks.
            if (!captioned || c->control == Control::Ops)
                continue;
            SCOPED_TRACE(c->name);
            const RECT text = textPlace(GetDlgItem(window->hwnd(), c->id), c->kind);
            if (IsRectEmpty(&text))
                continue;
            EXPECT_GE(text.left, place.left);
            EXPECT_LE(text.right, place.right)
                << "the text needs " << text.right - place.right << " pixels more";
            EXPECT_LE(text.bottom, place.bottom)
                << "the text needs " << text.bottom - place.bottom << " pixels more";
            // A frame holds its controls; only its caption must stay clear of them.
            for (const auto& [other, otherPlace] : places) {
                RECT both{};
                if (other != c && other->kind != Kind::Frame &&
                    IntersectRect(&both, &text, &otherPlace)) {
                    ADD_FAILURE() << "the text lies under " << other->name;
                }
            }
        }
    }
}

TEST_F(MainWindowTest, TabMovesTheFocusThroughTheControlsInTheirOrder) {
    click(control(Control::Ops)); // the affix controls take the focus once enabled
    std::vector<std::string> expected;
    std::vector<const ControlSpec*> focusable;
    for (const ControlSpec& c : winui::controlTable())
        if (c.form == Form::MainForm && c.tab >= 0)
            focusable.push_back(&c);
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const ControlSpec* a, const ControlSpec* b) { return a->tab < b->tab; });
    // Tab enters the option group at its chosen button; the arrows move inside the group.
    for (const ControlSpec* c : focusable)
        if (c->control != Control::btAfter)
            expected.emplace_back(c->name);
    expected.push_back(expected.front()); // and round again

    std::vector<std::string> visited;
    SetFocus(control(Control::UserName));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        HWND focus = GetFocus();
        // A combo box's field has the focus inside it.
        if (GetParent(focus) != m_window.hwnd())
            focus = GetParent(focus);
        const ControlSpec* spec = winui::controlById(GetDlgCtrlID(focus));
        visited.emplace_back(spec ? spec->name : "?");
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        winui::MessageLoop::drain();
    }
    EXPECT_THAT(visited, ElementsAreArray(expected));
}

TEST_F(MainWindowTest, CtrlOAndCtrlShiftSOpenTheJobFileDialogs) {
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, lookForFileDialog);
    for (bool shift : {false, true}) {
        BYTE keys[256] = {};
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageW(control(Control::UserName), WM_KEYDOWN, shift ? 'S' : 'O', 0);
        winui::MessageLoop::drain();
    }
    KillTimer(nullptr, timer);
    const BYTE none[256] = {};
    SetKeyboardState(const_cast<BYTE*>(none));
    EXPECT_EQ(g_fileDialogs, 2);
    EXPECT_THAT(m_world.messages.shown, IsEmpty());
}

TEST_F(MainWindowTest, AnotherDpiPlacesEveryControlFromItsTwipsAgain) {
    RECT frame{};
    GetWindowRect(m_window.hwnd(), &frame);
    RECT suggested{frame.left, frame.top, frame.left + (frame.right - frame.left) * 3 / 2,
                   frame.top + (frame.bottom - frame.top) * 3 / 2};
    SendMessageW(m_window.hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(m_window.dpi(), 144u);
    RECT client{};
    GetClientRect(m_window.hwnd(), &client);
    EXPECT_EQ(client.right, 10650 / 10);
    for (const ControlSpec& c : winui::controlTable()) {
        HWND child = c.form == Form::MainForm ? GetDlgItem(m_window.hwnd(), c.id) : nullptr;
        if (!child || c.kind == Kind::StatusBar)
            continue;
        SCOPED_TRACE(c.name);
        // A pixel at 144 dpi is 10 twips: each length is within one pixel of its twips.
        const RECT place = twipsOf(child, 144);
        EXPECT_NEAR(place.left, c.left, 10);
        EXPECT_NEAR(place.top, c.top, 10);
        EXPECT_NEAR(place.right, c.width, 10);
        // Wine keeps a drop-down field no lower than its font needs.
        const bool combo = c.kind == Kind::DriveList || c.kind == Kind::ComboBox;
        if (c.kind != Kind::Line) {
            EXPECT_NEAR(place.bottom, c.height, combo ? 30 : 10);
        }
    }
}

TEST_F(MainWindowTest, LoadSelectsTheDefaultsAndListsTheReportsOfTheStartFolder) {
    EXPECT_THAT(entries(control(Control::LogonType)), ElementsAre("Universe", "FreehandSQL"));
    EXPECT_EQ(selected(Control::LogonType), 0);
    EXPECT_THAT(entries(control(Control::OutPutFormat)), ElementsAre("Excel", "PDF", "RTF", "TXT"));
    EXPECT_EQ(selected(Control::OutPutFormat), 0);
    EXPECT_THAT(entries(control(Control::Prefix)), ElementsAre("Date", "DateTime"));
    EXPECT_EQ(selected(Control::Prefix), -1);
    for (Control affix : {Control::Prefix, Control::btBefore, Control::btAfter})
        EXPECT_FALSE(enabled(affix)) << desk::controlName(affix);
    for (Control box : {Control::Ops, Control::ApplyPrompts, Control::btBefore, Control::btAfter})
        EXPECT_FALSE(checked(box)) << desk::controlName(box);
    // The file list comes from the folder listing, not from 8.3 names.
    EXPECT_THAT(entries(control(Control::SrcFiles)), ElementsAre("Sales.rep", "Stock.rep"));
    EXPECT_EQ(SendMessageW(control(Control::SrcFiles), LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_EQ(openFolder(Control::SrcFolder), "in");
    EXPECT_EQ(openFolder(Control::TargetFolder), "in");
    EXPECT_EQ(entries(control(Control::SrcFolder)).back(), "sub");
    EXPECT_EQ(textOf(control(Control::SrcDrive)), "C:\\");
    EXPECT_EQ(textOf(control(Control::Command1)), "Start creating reports");
    EXPECT_EQ(m_window.text(Control::Status), "Ready");
    EXPECT_EQ(textOf(control(Control::lsCMS)), "");
    EXPECT_EQ(GetFocus(), control(Control::UserName));
}

TEST_F(MainWindowTest, TickingOpsResetsTheAffixAndUntickingLeavesItDisabled) {
    click(control(Control::Ops));
    for (Control affix : {Control::Prefix, Control::btBefore, Control::btAfter})
        EXPECT_TRUE(enabled(affix)) << desk::controlName(affix);
    EXPECT_TRUE(checked(Control::btBefore));
    EXPECT_EQ(selected(Control::Prefix), 0);

    choose(Control::Prefix, 1);
    click(control(Control::btAfter));
    EXPECT_FALSE(checked(Control::btBefore)) << "one group";
    click(control(Control::Ops));
    EXPECT_FALSE(enabled(Control::Prefix));
    EXPECT_EQ(selected(Control::Prefix), 1);
    EXPECT_TRUE(checked(Control::btAfter));
    EXPECT_EQ(m_window.logic().jobSpec().affix, batch::AffixKind::None);

    click(control(Control::Ops));
    EXPECT_EQ(selected(Control::Prefix), 0);
    EXPECT_TRUE(checked(Control::btBefore));
    EXPECT_FALSE(checked(Control::btAfter));
    EXPECT_EQ(m_window.logic().jobSpec().affix, batch::AffixKind::Date);
}

TEST_F(MainWindowTest, DrivesAndFoldersOpenTheirFolderAndTheSourceRefreshesTheReports) {
    // A double-click on a subfolder opens it and lists its reports.
    const std::vector<std::string> rows = entries(control(Control::SrcFolder));
    SendMessageW(control(Control::SrcFolder), LB_SETCURSEL, rows.size() - 1, 0);
    notify(control(Control::SrcFolder), LBN_DBLCLK);
    EXPECT_EQ(openFolder(Control::SrcFolder), "sub");
    EXPECT_THAT(entries(control(Control::SrcFiles)), ElementsAre("Deep.rep"));
    EXPECT_EQ(m_window.logic().sourceFolder(), m_world.path("in\\sub"));

    // Enter opens the highlighted folder of the list that has the focus.
    SetFocus(control(Control::SrcFolder));
    SendMessageW(control(Control::SrcFolder), LB_SETCURSEL, rows.size() - 2, 0);
    PostMessageW(control(Control::SrcFolder), WM_KEYDOWN, VK_RETURN, 0);
    winui::MessageLoop::drain();
    EXPECT_EQ(m_window.logic().sourceFolder(), m_world.path("in"));

    // A single click on a target folder only highlights it.
    SendMessageW(control(Control::TargetFolder), LB_SETCURSEL, 0, 0);
    notify(control(Control::TargetFolder), LBN_SELCHANGE);
    EXPECT_EQ(m_window.logic().targetFolder(), m_world.path("in"));

    // Another source drive opens its root and clears the selection of reports.
    selectReports({"Deep.rep"});
    choose(Control::SrcDrive, 1);
    EXPECT_EQ(openFolder(Control::SrcFolder), "Z:\\");
    EXPECT_EQ(m_window.logic().sourceFolder(), "Z:\\");
    EXPECT_EQ(SendMessageW(control(Control::SrcFiles), LB_GETSELCOUNT, 0, 0), 0);

    // Going to the source moves the target folder but not its drive.
    click(control(Control::GoToSrc));
    EXPECT_EQ(m_window.logic().targetFolder(), "Z:\\");
    EXPECT_EQ(textOf(control(Control::TargetDrive)), "C:\\");
}

TEST_F(MainWindowTest, StartRunsTheJobOnAWorkerAndTheLogShowsEachLineInOrder) {
    startJob("");
    EXPECT_EQ(textOf(control(Control::Command1)), "Stop after this report");
    for (Control read : {Control::SrcFiles, Control::SrcFolder, Control::UserName,
                         Control::PassWord, Control::LogonType, Control::lsCMS, Control::Ops})
        EXPECT_FALSE(enabled(read)) << desk::controlName(read);
    EXPECT_TRUE(enabled(Control::Command1));
    ASSERT_TRUE(runEnded());

    const std::vector<std::string> lines = log();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_THAT(lines.front(), StartsWith("Job started at"));
    EXPECT_THAT(lines.back(), StartsWith("Job finished at"));
    std::vector<std::string> expected = {"Standalone mode", "Login ok"};
    for (const char* report : {"Sales", "Stock"})
        for (const std::string& line :
             {"Processing: " + std::string(report) + ".rep", std::string("Open report file"),
              std::string("Refreshing report"), std::string("Calling export routine"),
              "Saving to " + m_world.path("out\\" + std::string(report) + ".xls")})
            expected.push_back(line);
    expected.push_back("Closing Business Objects");
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
                ElementsAreArray(expected));
    EXPECT_EQ(m_world.folder.read("out\\Stock.xls"), "Excel\r\nStock\r\n");

    EXPECT_EQ(textOf(control(Control::Command1)), "Start creating reports");
    EXPECT_TRUE(enabled(Control::SrcFiles));
    EXPECT_THAT(m_window.text(Control::Status), StartsWith("Exported 2 of 2 reports"));
    EXPECT_EQ(SendMessageW(control(Control::Progress), PBM_GETPOS, 0, 0), 2);
    EXPECT_EQ(m_window.toolTip(control(Control::Status)), "");
    EXPECT_THAT(m_world.messages.shown, IsEmpty());
    savePicture(m_window.hwnd(), "winui-VantrelMainForm-after-a-job");
}

TEST_F(MainWindowTest, AFailedReportIsNamedInTheStatusLineAndItsReasonInTheToolTip) {
    startJob("fail\tStock\tRefreshDocument\tThe database is not available\n");
    ASSERT_TRUE(runEnded());
    EXPECT_THAT(m_window.text(Control::Status), StartsWith("Exported 1 of 2 reports, 1 failed"));
    EXPECT_THAT(m_window.text(Control::Status), ::testing::HasSubstr("Stock.rep"));
    EXPECT_THAT(m_window.toolTip(control(Control::Status)),
                ::testing::AllOf(::testing::HasSubstr("Stock.rep"),
                                 ::testing::HasSubstr("The database is not available")));
}

TEST_F(MainWindowTest, StopAfterThisReportLetsTheCurrentReportEndAndRunsNoOther) {
    ASSERT_TRUE(startSlowJob());
    click(control(Control::Command1));
    EXPECT_EQ(textOf(control(Control::Command1)), "Stopping after this report");
    EXPECT_FALSE(enabled(Control::Command1));
    ASSERT_TRUE(runEnded());

    EXPECT_THAT(log(), Contains("Saving to " + m_world.path("out\\Sales.xls")));
    EXPECT_THAT(log(), Not(Contains("Processing: Stock.rep")));
    EXPECT_THAT(log(), Contains("Closing Business Objects"));
    EXPECT_FALSE(std::filesystem::exists(m_world.folder.path() / "out" / "Stock.xls"));
    EXPECT_TRUE(enabled(Control::Command1));
    EXPECT_EQ(textOf(control(Control::Command1)), "Start creating reports");
}

TEST_F(MainWindowTest, ClosingTheWindowDuringARunEndsItAfterTheCurrentReportAndTheDialogs) {
    click(control(Control::crNewFolder));
    ASSERT_TRUE(startSlowJob());
    SendMessageW(m_window.hwnd(), WM_CLOSE, 0, 0);

    EXPECT_FALSE(m_window.isOpen());
    EXPECT_EQ(m_window.newFolder(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_world.folder.path() / "out" / "Sales.xls"));
    EXPECT_FALSE(std::filesystem::exists(m_world.folder.path() / "out" / "Stock.xls"));
}

TEST_F(MainWindowTest, ReadPromptsListsThePromptsNewToTheTableAndSetsTheirValues) {
    m_world.standIn.configure("var\tSales\tEnter region:\tNorth\t1\n"
                              "var\tSales\tInternal\tx\t0\n"
                              "var\tStock\tEnter region:\tNorth\t1\n"
                              "var\tStock\tEnter year:\t2024\t1\n");
    selectReports({"Sales.rep", "Stock.rep"});
    choose(Control::LogonType, 1);
    click(control(Control::RPOpen));
    ASSERT_TRUE(pumpUntil([this] { return m_window.readPrompts() != nullptr; }));
    winui::ReadPromptsWindow& dialog = *m_window.readPrompts();
    HWND list = dialog.child(Control::Promptlist);
    EXPECT_THAT(entries(list), ElementsAre("Enter region:", "Enter year:"));
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(textOf(dialog.child(Control::PromptValue)), "Text1");
    EXPECT_THAT(log(), Contains("Reading prompt: Enter year:"));
    EXPECT_EQ(GetFocus(), dialog.child(Control::OKButton));

    // Pressing the button again only brings the open dialog to the front.
    const std::size_t lines = log().size();
    click(control(Control::RPOpen));
    EXPECT_EQ(log().size(), lines);

    SendMessageW(list, LB_SETCURSEL, 1, 0);
    notify(list, LBN_SELCHANGE);
    SetWindowTextW(dialog.child(Control::PromptValue), L"2025");
    click(dialog.child(Control::SetVal));
    EXPECT_EQ(log().back(), "Set Enter year: to value 2025");
    EXPECT_EQ(m_window.logic().promptTable().valueOf("Enter year:"),
              std::optional<std::string>("2025"));

    click(dialog.child(Control::OKButton));
    EXPECT_EQ(m_window.readPrompts(), nullptr);
}

TEST_F(MainWindowTest, NewFolderCreatesTheFolderInTheTargetAndMakesItTheTarget) {
    click(control(Control::crNewFolder));
    ASSERT_NE(m_window.newFolder(), nullptr);
    HWND name = m_window.newFolder()->child(Control::NewDir);
    HWND create = m_window.newFolder()->child(Control::btOK);
    EXPECT_EQ(GetFocus(), name);

    click(create); // an empty name does nothing
    ASSERT_NE(m_window.newFolder(), nullptr);
    SetWindowTextW(name, L"sub");
    click(create);
    ASSERT_NE(m_window.newFolder(), nullptr) << "a folder that exists stays a failure";
    ASSERT_EQ(m_world.messages.shown.size(), 1u);
    EXPECT_EQ(m_window.logic().targetFolder(), m_world.path("in"));

    SetWindowTextW(name, L"fresh");
    click(create);
    EXPECT_EQ(m_window.newFolder(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(m_world.folder.path() / "in" / "fresh"));
    EXPECT_EQ(m_window.logic().targetFolder(), m_world.path("in\\fresh"));
    EXPECT_EQ(openFolder(Control::TargetFolder), "fresh");
}

} // namespace
} // namespace vantrel::winuitest

/*
 * Builds the main window with its menu and status bar, and passes what the user does on to
 * m_logic, which calls back through the view methods to log, show progress and open dialogs. Menu
 * choices, control notifications and shortcut keys all meet in command(), which picks the logic
 * method by control and kind. Other threads reach the window only through post(): the work waits
 * in m_posted under its mutex, and a posted message makes runPosted() take it up on the window's
 * thread. The window handle in m_posted is the switch for this, null before the window is ready
 * and after it has gone.
 */
#include "winui/MainWindow.h"

#include "reportapp/com/WideText.h"
#include "winui/MessageLoop.h"
#include "winui/NewFolderWindow.h"
#include "winui/ReadPromptsWindow.h"
#include "winui/RunOptionsWindow.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

namespace vantrel::winui {
namespace {

using desk::Control;
using reportapp::com::toUtf8;
using reportapp::com::toWide;

// The message carries no data; it only says that one more piece of work waits in m_posted->queue.
// WM_APP starts the range that Windows leaves to applications.
constexpr UINT kPostedWork = WM_APP + 1;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

int idOf(Control control) {
    return controlOf(control)->id;
}

// Menu items carry the ids of their controls, so a choice reaches command() as a button's click
// does. The keys after the tab are only shown; shortcut() acts on them, so the two must be changed
// together. MF_POPUP hands both popups to the bar, and destroying the bar destroys them too.
HMENU makeMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU run = CreatePopupMenu();
    for (auto [item, keys] :
         {std::pair{Control::OpenJob, L"\tCtrl+O"}, std::pair{Control::SaveJob, L"\tCtrl+Shift+S"}})
        AppendMenuW(file, MF_STRING, static_cast<UINT_PTR>(idOf(item)),
                    (toWide(controlOf(item)->caption) + keys).c_str());
    AppendMenuW(run, MF_STRING, static_cast<UINT_PTR>(idOf(Control::RunOptions)),
                toWide(controlOf(Control::RunOptions)->caption).c_str());
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(run), L"&Run");
    return bar;
}

} // namespace

// The order matters: the status bar needs the window, fitWindow() needs the status bar, and the
// logic comes last because load() may use all of them. Messages already arrive while m_logic is
// null, which is why the handlers test it. When the window can't be created, m_logic stays null
// and logic() must not be called, so the caller checks isOpen() first.
MainWindow::MainWindow(desk::MainServices services, bool quitOnClose)
    : m_messages(services.messages), m_promptReader(services.promptReader),
      m_quitOnClose(quitOnClose) {
    create(Form::MainForm, {kStyle, 0, makeMenu(), {}, nullptr});
    if (!isOpen())
        return;
    createStatusBar();
    fitWindow();
    {
        // The handle is set before the logic exists, since post() drops work while it is null.
        const std::lock_guard lock(m_posted->mutex);
        m_posted->window = hwnd();
    }
    m_logic = std::make_unique<desk::MainFormLogic>(*this, std::move(services));
    m_logic->load();
}

MainWindow::~MainWindow() {
    // The run ends before the dialogs and controls it reports to go.
    if (m_logic)
        m_logic->close();
    {
        // From here post() drops new work, and what was still queued is discarded without being
        // run.
        const std::lock_guard lock(m_posted->mutex);
        m_posted->window = nullptr;
        m_posted->queue.clear();
    }
    // Both dialogs were given references to *m_logic, so they go before it.
    m_newFolder.reset();
    m_readPrompts.reset();
    m_logic.reset();
}

// A closed dialog's object stays in m_newFolder until it is replaced, so the pointer alone doesn't
// tell whether the dialog is open.
NewFolderWindow* MainWindow::newFolder() const {
    return m_newFolder && m_newFolder->isOpen() ? m_newFolder.get() : nullptr;
}

ReadPromptsWindow* MainWindow::readPrompts() const {
    return m_readPrompts && m_readPrompts->isOpen() ? m_readPrompts.get() : nullptr;
}

void MainWindow::createStatusBar() {
    HWND status = CreateWindowExW(
        0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(idOf(Control::Status))),
        GetModuleHandleW(nullptr), nullptr);
    adopt(idOf(Control::Status), status);
    // The progress bar is a child of the status bar, not of the window, so layoutStatusBar() can
    // place it with the coordinates that SB_GETRECT gives.
    HWND progress =
        CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, status,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(idOf(Control::Progress))),
                        GetModuleHandleW(nullptr), nullptr);
    adopt(idOf(Control::Progress), progress);
    SendMessageW(progress, PBM_SETRANGE32, 0, 1);
    setText(Control::Status, controlOf(Control::Status)->caption);
}

void MainWindow::layoutStatusBar() {
    HWND status = child(Control::Status);
    // WM_SIZE can come before createStatusBar() has run.
    if (!status)
        return;
    // The font goes first because the bar's height follows from it; on WM_SIZE the bar then places
    // itself along the window's bottom edge.
    SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    SendMessageW(status, WM_SIZE, 0, 0);
    RECT client{};
    GetClientRect(hwnd(), &client);
    // The status, the progress in words, then the bar.
    const int right = client.right;
    // These are right edges, and -1 runs to the end of the bar. If pixels() gives 280 and 180, a
    // client area 800 wide gets 520, 620 and the end; one 100 wide would get -180 and -80, which
    // the limits turn into 1 and 2, so the edges stay positive and rising.
    int parts[] = {std::max(right - pixels(4200), 1), std::max(right - pixels(2700), 2), -1};
    SendMessageW(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    RECT bar{};
    SendMessageW(status, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&bar));
    InflateRect(&bar, -2, -2);
    // Leaves room for the size grip at the right end.
    bar.right -= GetSystemMetricsForDpi(SM_CXVSCROLL, dpi());
    SetWindowPos(child(Control::Progress), nullptr, bar.left, bar.top,
                 std::max<LONG>(bar.right - bar.left, 1), bar.bottom - bar.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The first layout gives the status bar its height, which is added to the form's: a form of 400
// pixels and a bar of 23 make a client area of 423. Resizing moves the bottom edge, so the bar is
// laid out again.
void MainWindow::fitWindow() {
    // The client area holds the form's twips above the status bar.
    layoutStatusBar();
    RECT bar{};
    GetWindowRect(child(Control::Status), &bar);
    setClientSize(pixels(formSpec(Form::MainForm).width),
                  pixels(formSpec(Form::MainForm).height) + (bar.bottom - bar.top));
    layoutStatusBar();
}

void MainWindow::placeControls() {
    FormWindow::placeControls();
    // Before the status bar exists there is nothing to fit; the constructor calls fitWindow()
    // itself.
    if (child(Control::Status))
        fitWindow();
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kPostedWork:
        runPosted();
        return 0;
    case WM_SIZE:
        layoutStatusBar();
        return 0;
    case WM_CLOSE:
        // The logic closes while the window and its controls still exist. The destructor calls
        // close() again, so close() must bear a second call.
        if (m_logic)
            m_logic->close();
        DestroyWindow(hwnd());
        return 0;
    case WM_DESTROY:
        if (m_quitOnClose)
            PostQuitMessage(0);
        break;
    default:
        break;
    }
    return FormWindow::handle(message, wParam, lParam);
}

void MainWindow::destroyed() {
    // Other threads may be in post() at this moment; the lock lets them finish with the handle
    // before it is cleared.
    const std::lock_guard lock(m_posted->mutex);
    m_posted->window = nullptr;
}

// The meaning of code depends on the control's kind, so each kind tests its own notification. Menu
// items ignore it, which lets shortcut() pass 0.
void MainWindow::command(int id, int code) {
    if (!m_logic)
        return;
    desk::MainFormLogic& logic = *m_logic;
    const ControlSpec* spec = controlById(id);
    // IsDialogMessageW turns Enter into IDOK when the dialog has no default button. A selected
    // index below 0 means no highlighted folder and must not reach the cast, which would make it a
    // huge number.
    if (id == IDOK) {
        // Enter opens the highlighted folder of the folder list that has the focus.
        for (Control folders : {Control::SrcFolder, Control::TargetFolder})
            if (GetFocus() == child(folders) && selectedIndex(folders) >= 0)
                logic.folderOpened(folders, static_cast<std::size_t>(selectedIndex(folders)));
        return;
    }
    if (!spec || !spec->control)
        return;
    const Control control = *spec->control;
    if (spec->kind == Kind::MenuItem) {
        if (control == Control::OpenJob)
            logic.OpenJob_Click();
        else if (control == Control::SaveJob)
            logic.SaveJob_Click();
        else if (control == Control::RunOptions)
            logic.RunOptions_Click();
        return;
    }
    switch (spec->kind) {
    case Kind::Button:
    case Kind::CheckBox:
        if (code != BN_CLICKED)
            return;
        if (control == Control::Command1)
            logic.Command1_Click();
        else if (control == Control::Ops)
            logic.Ops_Click();
        else if (control == Control::GoToSrc)
            logic.GoToSrc_Click();
        else if (control == Control::crNewFolder)
            logic.crNewFolder_Click();
        else if (control == Control::RPOpen)
            logic.RPOpen_Click();
        return;
    case Kind::DriveList:
        // A choice counts when the list closes, or at once when made with the list closed.
        if (code == CBN_CLOSEUP ||
            (code == CBN_SELCHANGE && !SendMessageW(child(control), CB_GETDROPPEDSTATE, 0, 0)))
            logic.driveChanged(control);
        return;
    case Kind::FolderList:
        if (code == LBN_DBLCLK && selectedIndex(control) >= 0)
            logic.folderOpened(control, static_cast<std::size_t>(selectedIndex(control)));
        return;
    case Kind::ListBox:
        if (code == LBN_SELCHANGE)
            logic.choiceChanged(control);
        return;
    default:
        return;
    }
}

bool MainWindow::shortcut(UINT key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // A negative key state means the key is down. Alt is turned away because AltGr reports itself
    // as Ctrl and Alt together and is needed for typing.
    if (!control || GetKeyState(VK_MENU) < 0)
        return false;
    if (key == 'O' && !shift)
        command(idOf(Control::OpenJob), 0);
    else if (key == 'S' && shift)
        command(idOf(Control::SaveJob), 0);
    else
        return false;
    // True tells MessageLoop::dispatch() that the key is used up, so no control sees it.
    return true;
}

void MainWindow::appendLog(std::string_view line) {
    HWND box = child(Control::LogBox);
    if (!box)
        return;
    std::wstring text;
    for (wchar_t c : toWide(line)) {
        // An edit control breaks lines at "\r\n" only. "a\nb" is sent as "a\r\nb\r\n", while a
        // "\r\n" already in the line stays as it is.
        if (c == L'\n' && (text.empty() || text.back() != L'\r'))
            text += L'\r';
        text += c;
    }
    text += L"\r\n";
    // An empty selection at the end makes EM_REPLACESEL append instead of replacing text; FALSE
    // keeps the insertion out of the undo buffer.
    const LRESULT end = GetWindowTextLengthW(box);
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

// The range is set before the position, which is held within it. A total of 0 gives the range 0 to
// 1 and clears the words in the status bar's second part; 3 of 12 fills a quarter of the bar.
void MainWindow::setProgress(int done, int total, const std::string& text) {
    SendMessageW(child(Control::Progress), PBM_SETRANGE32, 0, std::max(total, 1));
    SendMessageW(child(Control::Progress), PBM_SETPOS, static_cast<WPARAM>(done), 0);
    SendMessageW(child(Control::Status), SB_SETTEXTW, 1,
                 reinterpret_cast<LPARAM>(toWide(total > 0 ? text : std::string()).c_str()));
}

void MainWindow::post(std::function<void()> work) {
    // The lock is held over PostMessageW too, so the handle can't be cleared between the test and
    // its use. PostMessageW doesn't wait for the window, so this can't block on its thread.
    const std::lock_guard lock(m_posted->mutex);
    if (!m_posted->window)
        return;
    m_posted->queue.push_back(std::move(work));
    PostMessageW(m_posted->window, kPostedWork, 0, 0);
}

// Takes one piece for each message, so other messages can be handled between two pieces of work.
void MainWindow::runPosted() {
    std::function<void()> work;
    {
        const std::lock_guard lock(m_posted->mutex);
        if (m_posted->queue.empty())
            return;
        work = std::move(m_posted->queue.front());
        m_posted->queue.pop_front();
    }
    // Runs outside the lock, since the work may call post(), which takes the same non-recursive
    // mutex.
    work();
}

void MainWindow::showNewFolder() {
    // An open dialog is kept with what was typed in it and only brought forward.
    if (!newFolder()) {
        m_newFolder = std::make_unique<NewFolderWindow>(*m_logic, m_messages);
        m_newFolder->show();
    }
    m_newFolder->bringToFront();
}

void MainWindow::showReadPrompts(const std::vector<std::string>& names) {
    // Each call builds a new dialog and drops the former one, whose destructor clears its
    // callback, so replacing it doesn't report a close. The callback tests m_logic because it may
    // be null while this window is being taken down.
    m_readPrompts = std::make_unique<ReadPromptsWindow>(m_logic->promptTable(), *m_logic,
                                                        m_messages, m_promptReader, [this] {
                                                            if (m_logic)
                                                                m_logic->readPromptsClosed();
                                                        });
    m_readPrompts->addPrompts(names);
    m_readPrompts->showAtItsPlace();
}

void MainWindow::raiseReadPrompts() {
    if (readPrompts())
        m_readPrompts->bringToFront();
}

void MainWindow::closeDialogs() {
    if (newFolder())
        m_newFolder->closeWindow();
    if (readPrompts())
        m_readPrompts->closeWindow();
}

// The result is empty when the dialog was closed without being accepted, so a caller can tell that
// from unchanged options.
std::optional<desk::RunOptions> MainWindow::editRunOptions(const desk::RunOptions& current) {
    RunOptionsWindow dialog(current, m_messages, hwnd());
    MessageLoop::runModal(dialog, hwnd());
    return dialog.result();
}

std::string MainWindow::chooseJobFile(bool save) {
    // 32768 characters hold the longest path Windows allows with its closing null. The zero at the
    // start means that no file name is suggested.
    std::wstring path(32768, L'\0');
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = hwnd();
    request.lpstrFilter = L"Job files (*.toml)\0*.toml\0All files (*.*)\0*.*\0";
    request.lpstrFile = path.data();
    request.nMaxFile = static_cast<DWORD>(path.size());
    request.lpstrDefExt = L"toml";
    // OFN_NOCHANGEDIR keeps browsing from changing the process's current folder, on which relative
    // paths depend.
    request.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR |
                    (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    if (!chosen)
        return {};
    // Cuts the buffer at the closing null; otherwise the unused zeros would become part of the
    // path.
    path.resize(wcslen(path.c_str()));
    return toUtf8(path);
}

std::string MainWindow::chooseJobToOpen() {
    return chooseJobFile(false);
}

std::string MainWindow::chooseJobToSave() {
    return chooseJobFile(true);
}

} // namespace vantrel::winui

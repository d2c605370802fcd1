/*
 * Turns the control table's rows for one form into a real window and runs its messages. create()
 * sets the DPI, makes the window, then the font, the children and their places, in that order,
 * since later steps use what earlier ones left. windowProc ties the window to its object during
 * WM_NCCREATE and passes later messages to handle(), which a form can override; WM_NCDESTROY cuts
 * the tie. m_dpi is the scale behind pixels(), the font and the folder rows, so a change of it
 * calls for a new font and placeControls().
 */
#include "winui/FormWindow.h"

#include "reportapp/com/WideText.h"

#include <commctrl.h>

namespace vantrel::winui {
namespace {

constexpr int kFolderIndent = 8; // pixels a folder row is indented per level, at 96 dpi

struct ChildClass {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

ChildClass classOf(Kind kind) {
    constexpr DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_TABSTOP;
    switch (kind) {
    case Kind::Frame:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case Kind::Label:
        return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case Kind::Line:
        return {L"STATIC", SS_ETCHEDHORZ, 0};
    case Kind::DriveList:
        return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case Kind::FolderList:
        // An owner-drawn list keeps its strings only with LBS_HASSTRINGS, and drawFolderRow asks
        // the list for them.
        return {L"LISTBOX", list | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, WS_EX_CLIENTEDGE};
    case Kind::FileList:
        return {L"LISTBOX", list | LBS_EXTENDEDSEL, WS_EX_CLIENTEDGE};
    case Kind::ListBox:
        return {L"LISTBOX", list, WS_EX_CLIENTEDGE};
    case Kind::Button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case Kind::CheckBox:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case Kind::OptionButton:
        return {L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 0};
    case Kind::Edit:
    case Kind::Number:
        return {L"EDIT", edit, WS_EX_CLIENTEDGE};
    case Kind::Password:
        return {L"EDIT", edit | ES_PASSWORD, WS_EX_CLIENTEDGE};
    case Kind::LogBox:
        // Without ES_AUTOHSCROLL long lines wrap at the edge. ES_WANTRETURN makes Enter start a
        // new line instead of pressing a default button, and ES_NOHIDESEL keeps the selection
        // visible when the focus is elsewhere.
        return {L"EDIT",
                ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL | WS_VSCROLL |
                    WS_TABSTOP,
                WS_EX_CLIENTEDGE};
    case Kind::ComboBox:
        return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0};
    // StatusBar, Progress and MenuItem get no class, and createControls passes over them.
    default:
        return {nullptr, 0, 0};
    }
}

// Tab leaves the log box for the next control, as it leaves every other control, instead of
// typing a tab into the log.
LRESULT CALLBACK tabLeavesLogBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
    LRESULT code = DefSubclassProc(box, message, wParam, lParam);
    if (message == WM_GETDLGCODE) {
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        // Dropping DLGC_WANTTAB is not enough: a box that wants all keys would still get Tab. That
        // second flag is dropped only while the key asked about is Tab, so Enter still reaches the
        // box. lParam is null when the question concerns no particular key.
        code &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB)
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
    }
    return code;
}

bool isCombo(Kind kind) {
    return kind == Kind::DriveList || kind == Kind::ComboBox;
}

void registerClass(const std::wstring& name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name.c_str();
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A class name can be registered only once per module, so a second window of the same form
    // uses the existing class.
    if (!GetClassInfoExW(windowClass.hInstance, name.c_str(), &existing))
        RegisterClassExW(&windowClass);
}

} // namespace

std::wstring wideName(const char* text) {
    return reportapp::com::toWide(text);
}

FormWindow::~FormWindow() {
    if (m_hwnd) {
        // With the pointer cleared, messages sent during DestroyWindow go to DefWindowProcW and
        // not to a half-destroyed object; destroyed() is therefore not called on this path. The
        // font is a member and so outlives the children that use it.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
}

HWND FormWindow::childById(int id) const {
    const auto found = m_children.find(id);
    return found == m_children.end() ? nullptr : found->second;
}

HWND FormWindow::child(desk::Control control) const {
    const ControlSpec* spec = controlOf(control);
    return spec ? childById(spec->id) : nullptr;
}

void FormWindow::create(Form form, const Placement& placement) {
    m_form = form;
    const FormSpec& spec = formSpec(form);
    const std::wstring className = wideName(spec.windowClass);
    registerClass(className, windowProc);

    // pixels() works from m_dpi, so this precedes the size: 1440 twips, one inch, are 96 pixels at
    // 96 DPI and 144 at 144.
    m_dpi = GetDpiForSystem();
    RECT frame{0, 0, pixels(spec.width), pixels(spec.height)};
    AdjustWindowRectExForDpi(&frame, placement.style, placement.menu != nullptr, placement.exStyle,
                             m_dpi);
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    if (placement.screenTwips) {
        x = pixels(placement.screenTwips->x);
        y = pixels(placement.screenTwips->y);
    }
    // The return value is not needed: windowProc has set m_hwnd by the time this returns, and a
    // failed creation leaves it null.
    CreateWindowExW(placement.exStyle, className.c_str(), wideName(spec.caption).c_str(),
                    placement.style, x, y, frame.right - frame.left, frame.bottom - frame.top,
                    placement.owner, placement.menu, GetModuleHandleW(nullptr), this);
    if (!m_hwnd)
        return;
    // A window that opens on a monitor of another DPI than the system's takes that one's.
    if (const UINT shown = GetDpiForWindow(m_hwnd); shown != m_dpi) {
        m_dpi = shown;
        setClientSize(pixels(spec.width), pixels(spec.height));
    }
    makeFont();
    createControls();
    placeControls();
}

void FormWindow::setClientSize(int width, int height) {
    // The frame as the window has it now; a menu bar that wraps changes it, so twice.
    for (int pass = 0; pass < 2; ++pass) {
        RECT window{};
        RECT client{};
        GetWindowRect(m_hwnd, &window);
        GetClientRect(m_hwnd, &client);
        // Window size less client size is the frame. For a client width of 400, a window of 416
        // with a client of 390 has a 26-pixel frame and becomes 426 wide.
        SetWindowPos(m_hwnd, nullptr, 0, 0, width + (window.right - window.left) - client.right,
                     height + (window.bottom - window.top) - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FormWindow::makeFont() {
    // A negative height asks for the character height without internal leading: 8 points give 11
    // pixels at 96 DPI and 16 at 144. reset() deletes the former font, so placeControls must
    // follow to give the controls the new one.
    m_font.reset(CreateFontW(-MulDiv(8, static_cast<int>(m_dpi), 72), 0, 0, 0, FW_NORMAL, FALSE,
                             FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             CLEARTYPE_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg 2"));
}

// Children are created in the table's order, which also decides which neighbouring buttons share a
// group. They start with no size; placeControls gives them one.
void FormWindow::createControls() {
    for (const ControlSpec& spec : controlTable()) {
        if (spec.form != m_form)
            continue;
        const ChildClass made = classOf(spec.kind);
        if (!made.windowClass)
            continue;
        // Every control opens a group of its own but btAfter, which joins btBefore's.
        const DWORD group = spec.control == desk::Control::btAfter ? 0 : WS_GROUP;
        HWND control =
            CreateWindowExW(made.exStyle, made.windowClass, wideName(spec.caption).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | group | made.style, 0, 0, 0,
                            0, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                            GetModuleHandleW(nullptr), nullptr);
        m_children[spec.id] = control;
        if (spec.kind == Kind::Password)
            SendMessageW(control, EM_SETPASSWORDCHAR, L'*', 0);
        if (spec.kind == Kind::LogBox) {
            // Zero raises the limit on typed text from its default of about 32,000 characters to
            // the highest a multi-line box allows.
            SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
            SetWindowSubclass(control, tabLeavesLogBox, 1, 0);
        }
    }
}

void FormWindow::placeControls() {
    for (const ControlSpec& spec : controlTable()) {
        HWND control = spec.form == m_form ? childById(spec.id) : nullptr;
        if (!control)
            continue;
        // The font goes first: a combo box resets its item height on WM_SETFONT, which would undo
        // fitComboHeight.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
        const int height = spec.kind == Kind::Line ? 2 : pixels(spec.height);
        if (isCombo(spec.kind)) {
            // A combo box's height is its field's and its list's; the field is sized below.
            SetWindowPos(control, nullptr, pixels(spec.left), pixels(spec.top), pixels(spec.width),
                         height * 10, SWP_NOZORDER | SWP_NOACTIVATE);
            fitComboHeight(control, height);
        } else {
            SetWindowPos(control, nullptr, pixels(spec.left), pixels(spec.top), pixels(spec.width),
                         height, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // The row height has to be set again at each DPI: 240 twips are 16 pixels at 96 DPI and 24
        // at 144.
        if (spec.kind == Kind::FolderList)
            SendMessageW(control, LB_SETITEMHEIGHT, 0, pixels(240));
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void FormWindow::fitComboHeight(HWND combo, int height) const {
    // The field's height follows its item height; set that so the field has the height asked,
    // laying the box out again after each change, as it measures itself only then.
    RECT shown{};
    GetWindowRect(combo, &shown);
    for (int attempt = 0; attempt < 3 && shown.bottom - shown.top != height; ++attempt) {
        // Asked 21, shown 24 and an item height of 18 give 18 + 21 - 24 = 15. If a try does not
        // land exactly, the next starts from the new measurements; after three the box stays as it
        // is.
        const LRESULT item = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        const LRESULT wanted = item + height - (shown.bottom - shown.top);
        if (item == CB_ERR || wanted < 1)
            return;
        SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
        SetWindowPos(combo, nullptr, 0, 0, shown.right - shown.left, height * 10,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(combo, &shown);
    }
}

void FormWindow::drawFolderRow(const DRAWITEMSTRUCT& item) const {
    // An item of -1 means the list is empty and has no row to draw.
    if (item.itemID == static_cast<UINT>(-1))
        return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int length = static_cast<int>(SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0));
    std::wstring name(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    RECT text = item.rcItem;
    // Two pixels of margin plus the indent per level, scaled: level 3 starts at 26 pixels at 96
    // DPI and at 39 at 144.
    text.left +=
        MulDiv(2 + kFolderIndent * static_cast<int>(item.itemData), static_cast<int>(m_dpi), 96);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ before = SelectObject(item.hDC, m_font.get());
    DrawTextW(item.hDC, name.c_str(), static_cast<int>(name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(item.hDC, before);
    // The focus rectangle is drawn by inverting pixels, so it comes last, over a freshly filled
    // row.
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

void FormWindow::show(int how) {
    ShowWindow(m_hwnd, how);
    UpdateWindow(m_hwnd);
    const ControlSpec* first = nullptr;
    // Finds the lowest tab number that is not negative; of two equal ones the earlier row wins.
    for (const ControlSpec& spec : controlTable())
        if (spec.form == m_form && spec.tab >= 0 && (!first || spec.tab < first->tab))
            first = &spec;
    if (first)
        SetFocus(childById(first->id));
}

void FormWindow::setToolTip(HWND control, const std::string& tip) {
    if (!control || !m_hwnd)
        return;
    if (!m_toolTips && !tip.empty())
        m_toolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    if (!m_toolTips)
        return;
    std::wstring text = wideName(tip.c_str());
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    // Removing the tool first lets one call set, replace or clear a tip; removing one that is not
    // registered has no effect.
    SendMessageW(m_toolTips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!tip.empty()) {
        // Long tips wrap rather than run off the screen.
        SendMessageW(m_toolTips, TTM_SETMAXTIPWIDTH, 0, pixels(6000));
        SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::string FormWindow::toolTip(HWND control) const {
    if (!m_toolTips || !control)
        return {};
    std::wstring text(1024, L'\0');
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    if (!SendMessageW(m_toolTips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
        return {};
    SendMessageW(m_toolTips, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    text.resize(wcsnlen(text.c_str(), text.size()));
    return reportapp::com::toUtf8(text);
}

void FormWindow::bringToFront() {
    if (IsIconic(m_hwnd))
        ShowWindow(m_hwnd, SW_RESTORE);
    SetForegroundWindow(m_hwnd);
    BringWindowToTop(m_hwnd);
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case kShortcutMessage:
        return shortcut(static_cast<UINT>(wParam)) ? TRUE : FALSE;
    case WM_DRAWITEM:
        // Every owner-draw request is taken for a folder row; a form with other owner-drawn parts
        // has to handle theirs before calling this.
        drawFolderRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_ACTIVATE:
        // The focus comes back to the control that had it when the window was left.
        if (LOWORD(wParam) == WA_INACTIVE) {
            m_lastFocus = GetFocus();
        } else if (m_lastFocus && IsChild(m_hwnd, m_lastFocus)) {
            // Returning here matters: DefWindowProcW would put the focus on the window itself.
            // IsChild rejects a remembered control that no longer exists.
            SetFocus(m_lastFocus);
            return 0;
        }
        break;
    case WM_DPICHANGED: {
        // m_dpi changes before the font is made and the controls are placed, as both are computed
        // from it. The system's suggested rectangle is already in the new scale.
        m_dpi = HIWORD(wParam);
        makeFont();
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        placeControls();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // This message carries the pointer create() gave to CreateWindowExW. Storing it here makes
    // m_hwnd valid for the messages that follow, including those sent before CreateWindowExW
    // returns.
    if (message == WM_NCCREATE) {
        auto* window =
            static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE, such as WM_GETMINMAXINFO, and those after the tie is cut have
    // no object.
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // The last message a window gets. The members are cleared before destroyed() runs, so an
    // override sees a closed window, and the object is not touched here after that call.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        window->m_hwnd = nullptr;
        window->m_toolTips = nullptr;
        window->m_children.clear();
        window->destroyed();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->handle(message, wParam, lParam);
}

} // namespace vantrel::winui

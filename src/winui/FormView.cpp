/*
 * Carries the view's reads and writes to single child windows as Win32 calls, choosing the message
 * by the control's kind. Text crosses here between the program's UTF-8 and the windows' UTF-16.
 * The handle is checked before it is used, so a call for a missing window changes nothing and
 * reads as empty, zero, false or -1. The functions keep no state: lists, selections and texts live
 * in the windows themselves.
 */
#include "winui/FormView.h"

#include "reportapp/com/WideText.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantrel::winui::controls {
namespace {

using reportapp::com::toUtf8;
using reportapp::com::toWide;

bool isList(Kind kind) {
    return kind == Kind::ListBox || kind == Kind::FolderList || kind == Kind::FileList;
}

bool isCombo(Kind kind) {
    return kind == Kind::DriveList || kind == Kind::ComboBox;
}

// The reported length can exceed the real one, so the text is cut to the count actually copied;
// the extra character is room for the terminator.
std::wstring windowText(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace

void fill(HWND control, Kind kind, const std::vector<std::string>& entries) {
    if (!control)
        return;
    if (isList(kind)) {
        SendMessageW(control, LB_RESETCONTENT, 0, 0);
        for (const std::string& entry : entries)
            SendMessageW(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(entry).c_str()));
    } else if (isCombo(kind)) {
        // Emptying the list empties an editable field too; it keeps what it showed.
        const std::wstring shown = kind == Kind::ComboBox ? windowText(control) : L"";
        SendMessageW(control, CB_RESETCONTENT, 0, 0);
        for (const std::string& entry : entries)
            SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(entry).c_str()));
        if (kind == Kind::ComboBox)
            SetWindowTextW(control, shown.c_str());
    }
}

// LB_ERR and CB_ERR are both -1, so no selection, a null handle and other kinds all end as -1. A
// FileList is left out because it can have several rows selected; flags() reads it.
int selected(HWND control, Kind kind) {
    LRESULT index = LB_ERR;
    if (control && (kind == Kind::ListBox || kind == Kind::FolderList))
        index = SendMessageW(control, LB_GETCURSEL, 0, 0);
    else if (control && isCombo(kind))
        index = SendMessageW(control, CB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<int>(index);
}

// An index of -1 clears the selection, so what selected() returns for none can be passed back
// here.
void select(HWND control, Kind kind, int index) {
    if (control && (kind == Kind::ListBox || kind == Kind::FolderList))
        SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else if (control && isCombo(kind))
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<bool> flags(HWND control, Kind kind) {
    std::vector<bool> result;
    if (!control || kind != Kind::FileList)
        return result;
    const LRESULT count = SendMessageW(control, LB_GETCOUNT, 0, 0);
    // LB_GETSEL gives a positive number for a selected row, 0 for an unselected one and -1 on
    // error, hence the comparison with 0.
    for (LRESULT i = 0; i < count; ++i)
        result.push_back(SendMessageW(control, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0);
    return result;
}

void setFlags(HWND control, Kind kind, const std::vector<bool>& flags) {
    if (!control || kind != Kind::FileList)
        return;
    // An index of -1 deselects every row first, so rows beyond the end of flags stay unselected:
    // {false, true} on four rows leaves only row 1 selected.
    SendMessageW(control, LB_SETSEL, FALSE, -1);
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            SendMessageW(control, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
}

void folders(HWND control, Kind kind, const std::vector<desk::FolderRow>& rows,
             std::size_t openRow) {
    if (!control || kind != Kind::FolderList)
        return;
    // Drawing stays off while the rows are replaced, so the list does not flicker; turning it on
    // again repaints nothing by itself, hence the InvalidateRect at the end.
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    SendMessageW(control, LB_RESETCONTENT, 0, 0);
    for (const desk::FolderRow& row : rows) {
        const LRESULT index = SendMessageW(control, LB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(toWide(row.name).c_str()));
        // The row's depth sets its indent when it is drawn.
        SendMessageW(control, LB_SETITEMDATA, static_cast<WPARAM>(index), row.level);
    }
    SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(openRow), 0);
    SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(control, nullptr, TRUE);
}

std::string textOf(HWND control, Kind kind) {
    if (!control)
        return {};
    if (kind == Kind::StatusBar) {
        // The low word is the length, the high word the way the part is drawn. Only part 0 is
        // read, the one putText writes.
        const LRESULT length = LOWORD(SendMessageW(control, SB_GETTEXTLENGTHW, 0, 0));
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(control, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        return toUtf8(text);
    }
    return toUtf8(windowText(control));
}

void putText(HWND control, Kind kind, const std::string& text) {
    if (!control)
        return;
    if (kind == Kind::StatusBar)
        SendMessageW(control, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(toWide(text).c_str()));
    else if (kind != Kind::Line && kind != Kind::Progress)
        SetWindowTextW(control, toWide(text).c_str());
}

void putHint(HWND control, Kind kind, const std::string& hint) {
    // TRUE keeps the hint visible in an empty field even while it has the focus.
    if (control && (kind == Kind::Edit || kind == Kind::Password))
        SendMessageW(control, EM_SETCUEBANNER, TRUE,
                     reinterpret_cast<LPARAM>(toWide(hint).c_str()));
}

bool isChecked(HWND control, Kind kind) {
    return control && (kind == Kind::CheckBox || kind == Kind::OptionButton) &&
           SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void check(HWND control, Kind kind, bool checked) {
    if (control && (kind == Kind::CheckBox || kind == Kind::OptionButton))
        SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

double numberOf(HWND control, Kind kind) {
    if (!control || kind != Kind::Number)
        return 0.0;
    // strtod reads the leading number and ignores the rest: "12 pt" gives 12. Text with no number
    // in front, and values such as "inf" or "1e999", give 0.
    const std::string text = toUtf8(windowText(control));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(value) ? 0.0 : value;
}

void putNumber(HWND control, Kind kind, double value, int decimals) {
    if (!control || kind != Kind::Number)
        return;
    char text[64];
    // Rounds to the decimals asked: 12.7 shows as "13" with none and as "12.70" with two.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    SetWindowTextW(control, toWide(text).c_str());
}

} // namespace vantrel::winui::controls

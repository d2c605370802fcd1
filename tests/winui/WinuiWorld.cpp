#include "WinuiWorld.h"

#include "reportapp/com/WideText.h"
#include "winui/MessageLoop.h"

#include <commctrl.h>

#include <fstream>

namespace vantrel::winuitest {

using reportapp::com::toUtf8;
using reportapp::com::toWide;

WinuiWorld::WinuiWorld() {
    // The order matters: create_directory makes one level only, so in must exist before in\sub.
    for (const char* name : {"in", "in\\sub", "out"})
        std::filesystem::create_directory(folder.path() / name);
    for (const char* report : {"in\\Sales.rep", "in\\Stock.rep", "in\\sub\\Deep.rep"})
        folder.write(report, "report");
    // A long name that short 8.3 names would show otherwise, and a file of another type.
    folder.write("in\\x.report", "not a report");
    standIn.configure("appvar\tUSERPROFILE\t" + path("") + "\n");
}

std::string WinuiWorld::path(const std::string& name) const {
    std::string full = folder.file(name);
    if (!full.empty() && full.back() == '\\')
        full.pop_back();
    return full;
}

desk::MainServices WinuiWorld::services() {
    return {factory, processes,        connections, messages,     promptReader,
            clock,   {"C:\\", "Z:\\"}, path("in"),  std::nullopt, ""};
}

bool pumpUntil(const std::function<bool()>& done) {
    const ULONGLONG giveUp = GetTickCount64() + 60000;
    while (!done()) {
        if (GetTickCount64() > giveUp)
            return false;
        // With no handles to wait for, this wakes on input or after 20 ms, so a condition that
        // changes without any message is still checked again soon.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        winui::MessageLoop::drain();
    }
    return true;
}

void click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    winui::MessageLoop::drain();
}

void notify(HWND control, int code) {
    // WM_COMMAND carries the control's id in the low word, the code in the high word and the
    // control's handle in lParam; it goes to the direct parent only.
    SendMessageW(GetParent(control), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(control), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(control));
    winui::MessageLoop::drain();
}

std::vector<std::string> entries(HWND list) {
    wchar_t className[32] = {};
    GetClassNameW(list, className, 32);
    // The two kinds of list use different message numbers for the same questions; a class other
    // than ComboBox is asked as a list box.
    const bool combo = _wcsicmp(className, L"ComboBox") == 0;
    const LRESULT count = SendMessageW(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::string> result;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length =
            SendMessageW(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // The reported length leaves out the terminating null that the control writes, so the
        // buffer has one more character and is cut back afterwards.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        result.push_back(toUtf8(text));
    }
    return result;
}

std::string textOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return toUtf8(text);
}

RECT twipsOf(HWND control, UINT dpi) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    // An inch has 1440 twips, so at 96 DPI 10 pixels become 150 twips.
    const auto twips = [dpi](LONG pixels) { return MulDiv(pixels, 1440, static_cast<int>(dpi)); };
    // The last two fields hold width and height, not the right and bottom edges.
    return {twips(place.left), twips(place.top), twips(place.right - place.left),
            twips(place.bottom - place.top)};
}

void savePicture(HWND window, const std::string& name) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes the rows run bottom-up, the order a BMP file uses, so the bits can
    // be written out unchanged.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(memory, bitmap);
    // The window as it shows: PrintWindow under Wine draws its background only.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    winui::MessageLoop::drain();
    HDC shown = GetWindowDC(window);
    BitBlt(memory, 0, 0, width, height, shown, 0, 0, SRCCOPY);
    ReleaseDC(window, shown);
    // GDI may batch drawing calls; the flush completes the copy before the bits are read directly.
    GdiFlush();
    // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const DWORD rowBytes = static_cast<DWORD>((width * 3 + 3) & ~3);
    const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
    BITMAPFILEHEADER header{
        0x4D42,
        static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageBytes), 0, 0,
        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    info.bmiHeader.biSizeImage = imageBytes;
    std::ofstream out(windows_test::programFolder() / (toWide(name) + L".bmp"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
    out.write(static_cast<const char*>(bits), imageBytes);
    // A bitmap can't be deleted while it is selected into a device context, so the earlier one
    // goes back first.
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

} // namespace vantrel::winuitest

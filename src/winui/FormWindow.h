#pragma once

#include "winui/ControlTable.h"

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::winui {

// A top-level window made from its form's rows of the control table: the window, its child
// controls with their ids, captions and styles, each placed from its twips at the window's
// DPI in the layout's 8-point font, and placed again when the DPI changes.
class FormWindow {
public:
    FormWindow() = default;
    virtual ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Asks a form whether a key pressed in it is one of its shortcuts (wParam: the key);
    // nonzero when the form has acted on it.
    static constexpr UINT kShortcutMessage = WM_APP + 2;

    HWND hwnd() const { return m_hwnd; }
    bool isOpen() const { return m_hwnd != nullptr; }
    // The child window with the id, or the one standing for the control; null when none.
    HWND childById(int id) const;
    HWND child(desk::Control control) const;
    UINT dpi() const { return m_dpi; }
    // Pixels at the window's DPI for a length in twips.
    int pixels(int twips) const { return MulDiv(twips, static_cast<int>(m_dpi), 1440); }
    // Shows the window and gives the focus to the first control of the focus order.
    void show(int how = SW_SHOWNORMAL);
    // The text shown while the pointer rests on the child window; empty: none.
    void setToolTip(HWND control, const std::string& tip);
    // The tip the child window shows; empty when none.
    std::string toolTip(HWND control) const;
    void bringToFront();

protected:
    struct Placement {
        DWORD style;
        DWORD exStyle;
        HMENU menu = nullptr;
        // Where on the screen, in twips from its top-left corner; none: where the system
        // places new windows.
        std::optional<POINT> screenTwips;
        HWND owner = nullptr;
    };
    // Creates the window hidden, with its controls.
    void create(Form form, const Placement& placement);
    // Everything a form handles; the rest goes to DefWindowProc.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // A control's notification or a menu command.
    virtual void command(int id, int code) {
        (void)id;
        (void)code;
    }
    // A key pressed with the form active; true when it is a shortcut the form acted on.
    virtual bool shortcut(UINT key) {
        (void)key;
        return false;
    }
    // The window has been destroyed; the object lives on.
    virtual void destroyed() {}
    // Places the controls again after a change of DPI.
    virtual void placeControls();
    // The window's client area: the form's less what the form adds (a status bar).
    virtual int extraClientHeight() const { return 0; }
    // Sizes the window so that its client area has the size, in pixels.
    void setClientSize(int width, int height);
    // Counts a child window the form made itself (the status bar) among its controls.
    void adopt(int id, HWND control) { m_children[id] = control; }
    HFONT font() const { return m_font.get(); }
    Form form() const { return m_form; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void makeFont();
    void fitComboHeight(HWND combo, int height) const;
    void drawFolderRow(const DRAWITEMSTRUCT& item) const;

    struct FontDeleter {
        void operator()(HFONT font) const { DeleteObject(font); }
    };

    HWND m_hwnd = nullptr;
    Form m_form = Form::MainForm;
    UINT m_dpi = 96;
    std::map<int, HWND> m_children;
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> m_font;
    HWND m_lastFocus = nullptr;
    HWND m_toolTips = nullptr; // destroyed with the window, which owns it
};

// The window class name and caption of a form, as wide text.
std::wstring wideName(const char* text);

} // namespace vantrel::winui

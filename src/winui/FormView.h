#pragma once

#include "desk/View.h"
#include "winui/FormWindow.h"

#include <string>
#include <vector>

namespace vantrel::winui {

// What FormView does to one child window by its kind; a control of another kind ignores it
// and answers empty.
namespace controls {
void fill(HWND control, Kind kind, const std::vector<std::string>& entries);
int selected(HWND control, Kind kind);
void select(HWND control, Kind kind, int index);
std::vector<bool> flags(HWND control, Kind kind);
void setFlags(HWND control, Kind kind, const std::vector<bool>& flags);
void folders(HWND control, Kind kind, const std::vector<desk::FolderRow>& rows,
             std::size_t openRow);
std::string textOf(HWND control, Kind kind);
void putText(HWND control, Kind kind, const std::string& text);
void putHint(HWND control, Kind kind, const std::string& hint);
bool isChecked(HWND control, Kind kind);
void check(HWND control, Kind kind, bool checked);
double numberOf(HWND control, Kind kind);
void putNumber(HWND control, Kind kind, double value, int decimals);
} // namespace controls

// The view interface's control calls over a form's child windows, each found by the control
// it stands for. Changes made from code raise no handler, so the logic hears the user only.
// Base is the view interface the window offers.
template <typename Base> class FormView : public Base, public FormWindow {
public:
    using Control = desk::Control;

    void fillList(Control list, const std::vector<std::string>& entries) override {
        controls::fill(child(list), kind(list), entries);
    }
    int selectedIndex(Control list) override { return controls::selected(child(list), kind(list)); }
    void selectIndex(Control list, int index) override {
        controls::select(child(list), kind(list), index);
    }
    std::vector<bool> selectedFlags(Control list) override {
        return controls::flags(child(list), kind(list));
    }
    void setSelectedFlags(Control list, const std::vector<bool>& flags) override {
        controls::setFlags(child(list), kind(list), flags);
    }
    void fillFolders(Control list, const std::vector<desk::FolderRow>& rows,
                     std::size_t openRow) override {
        controls::folders(child(list), kind(list), rows, openRow);
    }
    std::string text(Control control) override {
        return controls::textOf(child(control), kind(control));
    }
    void setText(Control control, const std::string& text) override {
        controls::putText(child(control), kind(control), text);
    }
    void setHint(Control control, const std::string& hint) override {
        controls::putHint(child(control), kind(control), hint);
    }
    void setToolTip(Control control, const std::string& tip) override {
        FormWindow::setToolTip(child(control), tip);
    }
    bool checked(Control control) override {
        return controls::isChecked(child(control), kind(control));
    }
    void setChecked(Control control, bool checked) override {
        controls::check(child(control), kind(control), checked);
    }
    double number(Control control) override {
        return controls::numberOf(child(control), kind(control));
    }
    void setNumber(Control control, double value) override {
        controls::putNumber(child(control), kind(control), value, decimalsOf(control));
    }
    void setEnabled(Control control, bool enabled) override {
        const ControlSpec* spec = controlOf(control);
        if (spec && spec->kind == Kind::MenuItem && hwnd()) {
            EnableMenuItem(GetMenu(hwnd()), static_cast<UINT>(spec->id),
                           MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
            DrawMenuBar(hwnd());
        } else if (HWND window = child(control)) {
            EnableWindow(window, enabled);
        }
    }
    void closeWindow() override {
        if (hwnd())
            DestroyWindow(hwnd());
    }

protected:
    // The decimals a number field shows; whole numbers unless a form says otherwise.
    virtual int decimalsOf(Control) const { return 0; }

private:
    static Kind kind(Control control) {
        const ControlSpec* spec = controlOf(control);
        return spec ? spec->kind : Kind::Label;
    }
};

} // namespace vantrel::winui

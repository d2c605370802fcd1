#pragma once

#include "desk/RunOptionsLogic.h"
#include "desk/View.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vantrel::desktest {

// What a fake window holds for one control.
struct FakeControl {
    std::vector<std::string> entries;
    int selected = -1;
    std::vector<bool> flags;
    std::vector<desk::FolderRow> rows;
    std::size_t openRow = 0;
    std::string text;
    std::string hint;
    std::string toolTip;
    bool checked = false;
    double number = 0.0;
    bool enabled = true;
};

// A window's controls that keep what the logic tells them and answer what it asks, as a
// toolkit's controls do: filling a list clears its selection, a number field rounds to its
// decimals. Base is the view interface the window offers.
template <typename Base> class FakeControls : public Base {
public:
    using Control = desk::Control;

    void fillList(Control list, const std::vector<std::string>& entries) override {
        FakeControl& control = at(list);
        control.entries = entries;
        control.selected = -1;
        control.flags.assign(entries.size(), false);
    }
    int selectedIndex(Control list) override { return at(list).selected; }
    void selectIndex(Control list, int index) override { at(list).selected = index; }
    std::vector<bool> selectedFlags(Control list) override { return at(list).flags; }
    void setSelectedFlags(Control list, const std::vector<bool>& flags) override {
        at(list).flags = flags;
        at(list).flags.resize(at(list).entries.size(), false);
    }
    void fillFolders(Control list, const std::vector<desk::FolderRow>& rows,
                     std::size_t openRow) override {
        at(list).rows = rows;
        at(list).openRow = openRow;
    }
    std::string text(Control control) override { return at(control).text; }
    void setText(Control control, const std::string& text) override { at(control).text = text; }
    void setHint(Control control, const std::string& hint) override { at(control).hint = hint; }
    void setToolTip(Control control, const std::string& tip) override { at(control).toolTip = tip; }
    bool checked(Control control) override { return at(control).checked; }
    void setChecked(Control control, bool checked) override { at(control).checked = checked; }
    double number(Control control) override { return at(control).number; }
    void setNumber(Control control, double value) override {
        const double scale = control == Control::ReportTimeout
                                 ? std::pow(10.0, desk::RunOptionsLogic::kTimeoutDecimals)
                                 : 1.0;
        at(control).number = std::round(value * scale) / scale;
    }
    void setEnabled(Control control, bool enabled) override { at(control).enabled = enabled; }
    void closeWindow() override { open = false; }

    FakeControl& at(Control control) { return m_controls[control]; }
    // The selected entry's text of a single-selection list; empty while none is selected.
    std::string selectedText(Control list) {
        const FakeControl& control = at(list);
        return control.selected < 0
                   ? std::string()
                   : control.entries.at(static_cast<std::size_t>(control.selected));
    }
    // The selected entries of a multiple-selection list.
    std::vector<std::string> selectedEntries(Control list) {
        std::vector<std::string> names;
        const FakeControl& control = at(list);
        for (std::size_t i = 0; i < control.entries.size(); ++i)
            if (control.flags.at(i))
                names.push_back(control.entries[i]);
        return names;
    }

    bool open = true;

private:
    std::map<Control, FakeControl> m_controls;
};

// A dialog's window.
using FakeWindow = FakeControls<desk::View>;

} // namespace vantrel::desktest

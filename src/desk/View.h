#pragma once

#include "desk/Control.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vantrel::desk {

// One row of a folder list: a folder of the chain from the root down to the open one
// (open), or a subfolder of the open one.
struct FolderRow {
    std::string path; // the full path, with the platform's separators
    std::string name; // what the row shows: the folder's name, or the root's path
    int level = 0;    // its depth below the root
    bool open = false;

    bool operator==(const FolderRow&) const = default;
};

// What the window logic asks of a window, each by the control's name. A control of the
// wrong kind ignores what it cannot do and answers empty. Every call comes on the window's
// thread.
class View {
public:
    virtual ~View() = default;

    // Lists (list boxes, drop-down lists, the combo box's list): their entries, in order.
    virtual void fillList(Control list, const std::vector<std::string>& entries) = 0;
    // The selected entry of a single-selection list or the combo box; -1 when none is.
    virtual int selectedIndex(Control list) = 0;
    // Selects one entry (-1: none).
    virtual void selectIndex(Control list, int index) = 0;
    // The selected flag of each entry of a multiple-selection list.
    virtual std::vector<bool> selectedFlags(Control list) = 0;
    virtual void setSelectedFlags(Control list, const std::vector<bool>& flags) = 0;
    // Shows a folder list's rows, the open folder's row highlighted.
    virtual void fillFolders(Control list, const std::vector<FolderRow>& rows,
                             std::size_t openRow) = 0;

    // The text of an edit field, a caption, a label or the combo box's field.
    virtual std::string text(Control control) = 0;
    virtual void setText(Control control, const std::string& text) = 0;
    // The grey text an empty field shows.
    virtual void setHint(Control control, const std::string& hint) = 0;
    // The text shown while the pointer rests on the control; empty: none.
    virtual void setToolTip(Control control, const std::string& tip) = 0;
    // Check boxes and option buttons.
    virtual bool checked(Control control) = 0;
    virtual void setChecked(Control control, bool checked) = 0;
    // Number fields, as they show the value (rounded to their decimals).
    virtual double number(Control control) = 0;
    virtual void setNumber(Control control, double value) = 0;

    virtual void setEnabled(Control control, bool enabled) = 0;
    // Closes the window; a dialog's close after its command counts as accepted.
    virtual void closeWindow() = 0;
};

} // namespace vantrel::desk

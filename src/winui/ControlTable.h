#pragma once

#include "desk/Control.h"

#include <optional>
#include <span>

namespace vantrel::winui {

// The Win32 windows of the program; each control belongs to one.
enum class Form { MainForm, NewFolder, ReadPrompts, PromptLogon, RunOptions };

// What a child window is: which class it is made from and with which styles.
enum class Kind {
    Frame,        // a group box
    Label,        // static text
    Line,         // an etched horizontal line
    DriveList,    // a drop-down list of drives
    FolderList,   // a list box of the folder chain and the subfolders
    FileList,     // a list box of report files, extended selection
    ListBox,      // a list box, single selection
    Button,       // a push button
    CheckBox,     // an automatic check box
    OptionButton, // an automatic radio button
    Edit,         // a one-line text box
    Password,     // a one-line text box showing "*" for each character
    Number,       // a one-line text box holding a number
    LogBox,       // a multi-line text box with a vertical scroll bar
    ComboBox,     // an editable text field with a drop-down list
    StatusBar,    // the main window's status bar
    Progress,     // the progress bar inside the status bar
    MenuItem,     // a command of the main window's menu
};

// One control: its child-window id (a menu command's id for a menu item), its name, its
// kind, its caption, its place in the form's client area in twips, and its place in the
// focus order (-1: it takes no focus).
struct ControlSpec {
    int id;
    const char* name;
    Form form;
    Kind kind;
    const char* caption;
    int left, top, width, height;
    int tab;
    std::optional<desk::Control> control; // the control the window logic knows it as
};

// One form: its caption and its client area in twips.
struct FormSpec {
    Form form;
    const char* windowClass;
    const char* caption;
    int width, height;
};

// Every control of every form, each form's controls in the order they are created.
std::span<const ControlSpec> controlTable();
const FormSpec& formSpec(Form form);
// The control with the child-window id, or the one the logic names; null when none.
const ControlSpec* controlById(int id);
const ControlSpec* controlOf(desk::Control control);

} // namespace vantrel::winui

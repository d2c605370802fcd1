/*
 * Describes the Win32 forms as constant data, one row per control and one per form, and offers
 * searches over the rows. A caller can walk the whole span in table order, or go from a numeric id
 * or a desk::Control to a single row. The searches are linear and stop at the first match, which
 * is enough because an id, and likewise a desk::Control, is written in no more than one row. The
 * rows have static storage and are constant, so returned spans, references and pointers stay
 * usable while the program runs and must not be freed.
 */
#include "winui/ControlTable.h"

#include <array>

namespace vantrel::winui {
namespace {

using C = desk::Control;
using enum Kind;
// The form constants fill the third field of each row below. After it come the kind, the caption,
// left, top, width and height, the focus position and the desk::Control. The row with id 103, for
// example, is a button on the main form at left 120 and top 6360, 4215 wide and 495 high, with
// focus position 2. Focus positions rise within a form but may skip numbers, as from 2 to 5, and
// -1 marks rows without one. The status bar, progress and menu rows have zeros for their geometry.
constexpr Form M = Form::MainForm;
constexpr Form N = Form::NewFolder;
// "Label1" and "Label2" name rows on both this form and the main form, so a name identifies a row
// only together with its form.
constexpr Form R = Form::ReadPrompts;
constexpr Form L = Form::PromptLogon;
// On this form the ids do not follow the focus order: 505 to 507 stand between 502 and 503. A new
// row goes where its focus position belongs, not where its id would sort.
constexpr Form O = Form::RunOptions;

// Each form's controls in focus order first, as Win32 takes the focus order from the order
// of creation; then the labels and the line, and last the frames, which lie below them all.
const std::array kControls{
    ControlSpec{101, "UserName", M, Edit, "", 1080, 5160, 1755, 285, 0, C::UserName},
    ControlSpec{102, "PassWord", M, Password, "", 1080, 5640, 1755, 285, 1, C::PassWord},
    ControlSpec{103, "Command1", M, Button, "Start creating reports", 120, 6360, 4215, 495, 2,
                C::Command1},
    ControlSpec{104, "SrcFolder", M, FolderList, "", 360, 930, 3015, 2700, 5, C::SrcFolder},
    ControlSpec{105, "SrcDrive", M, DriveList, "", 360, 570, 3015, 315, 6, C::SrcDrive},
    ControlSpec{106, "TargetFolder", M, FolderList, "", 6720, 930, 3495, 2250, 7, C::TargetFolder},
    ControlSpec{107, "TargetDrive", M, DriveList, "", 6720, 570, 3495, 315, 8, C::TargetDrive},
    ControlSpec{108, "SrcFiles", M, FileList, "", 3480, 570, 2775, 2145, 10, C::SrcFiles},
    ControlSpec{109, "GoToSrc", M, Button, "Go to source folder", 6720, 3240, 1740, 375, 12,
                C::GoToSrc},
    ControlSpec{110, "crNewFolder", M, Button, "Create new folder", 8580, 3240, 1635, 375, 13,
                C::crNewFolder},
    ControlSpec{111, "LogonType", M, ListBox, "", 2940, 5160, 1395, 645, 16, C::LogonType},
    ControlSpec{112, "Ops", M, CheckBox, "Check1", 240, 3840, 255, 255, 17, C::Ops},
    ControlSpec{113, "Prefix", M, ListBox, "", 240, 4200, 1215, 645, 19, C::Prefix},
    ControlSpec{114, "btBefore", M, OptionButton, "Before", 1680, 4200, 855, 255, 20, C::btBefore},
    ControlSpec{115, "btAfter", M, OptionButton, "After", 1680, 4560, 855, 255, 21, C::btAfter},
    ControlSpec{116, "LogBox", M, LogBox, "", 4440, 3840, 6015, 3015, 22, C::LogBox},
    ControlSpec{117, "OutPutFormat", M, ListBox, "", 2940, 3840, 1395, 1035, 23, C::OutPutFormat},
    ControlSpec{118, "RPOpen", M, Button, "Read prompts", 3480, 2760, 2775, 495, 24, C::RPOpen},
    ControlSpec{119, "ApplyPrompts", M, CheckBox, "Apply prompts", 3480, 3360, 2775, 195, 25,
                C::ApplyPrompts},
    ControlSpec{120, "lsCMS", M, ComboBox, "", 1080, 6000, 3255, 315, 26, C::lsCMS},
    ControlSpec{
        130, "Label2", M, Label, "Read reports from this folder", 360, 360, 3495, 210, -1, {}},
    ControlSpec{131, "ReportList", M, Label, "Select reports to run", 3960, 360, 2175, 210, -1, {}},
    ControlSpec{
        132, "Label3", M, Label, "Additional text to filename", 600, 3840, 2250, 255, -1, {}},
    ControlSpec{133, "UserNameCap", M, Label, "Username:", 120, 5160, 945, 255, -1, {}},
    ControlSpec{134, "Label1", M, Label, "Password:", 120, 5640, 945, 255, -1, {}},
    ControlSpec{135, "Label4", M, Label, "CMS", 120, 6000, 945, 375, -1, {}},
    ControlSpec{136, "Line1", M, Line, "", 120, 5040, 4200, 0, -1, {}},
    ControlSpec{140, "Frame1", M, Frame, "Source", 120, 120, 6255, 3615, -1, {}},
    ControlSpec{141, "Frame2", M, Frame, "Target", 6480, 120, 3975, 3615, -1, {}},
    ControlSpec{190, "Status", M, StatusBar, "Ready", 0, 0, 0, 0, -1, C::Status},
    ControlSpec{191, "Progress", M, Progress, "", 0, 0, 0, 0, -1, C::Progress},
    ControlSpec{901, "OpenJob", M, MenuItem, "&Open job\u2026", 0, 0, 0, 0, -1, C::OpenJob},
    ControlSpec{902, "SaveJob", M, MenuItem, "&Save job as\u2026", 0, 0, 0, 0, -1, C::SaveJob},
    ControlSpec{903, "RunOptions", M, MenuItem, "&Options\u2026", 0, 0, 0, 0, -1, C::RunOptions},

    ControlSpec{201, "NewDir", N, Edit, "", 120, 120, 3615, 375, 0, C::NewDir},
    ControlSpec{202, "btOK", N, Button, "Create", 1200, 720, 1575, 495, 1, C::btOK},

    ControlSpec{301, "OKButton", R, Button, "OK", 7200, 2520, 1215, 375, 1, C::OKButton},
    ControlSpec{302, "Promptlist", R, ListBox, "", 120, 360, 5415, 2595, 2, C::Promptlist},
    ControlSpec{303, "PromptValue", R, Edit, "Text1", 5640, 360, 2775, 285, 3, C::PromptValue},
    ControlSpec{304, "SetVal", R, Button, "Set", 5640, 720, 2775, 375, 4, C::SetVal},
    ControlSpec{305, "PromptLogon", R, Button, "Logon...", 5640, 2520, 1455, 375, 5,
                C::PromptLogon},
    ControlSpec{330, "Label1", R, Label, "Available prompts", 120, 120, 5415, 255, -1, {}},
    ControlSpec{331, "Label2", R, Label, "Set prompt value", 5640, 120, 2655, 255, -1, {}},

    ControlSpec{401, "PromptReaderUser", L, Edit, "", 1380, 120, 3240, 285, 0, C::PromptReaderUser},
    ControlSpec{402, "PromptReaderPassword", L, Password, "", 1380, 510, 3240, 285, 1,
                C::PromptReaderPassword},
    ControlSpec{403, "ForgetPassword", L, CheckBox, "Forget the stored password", 1380, 900, 3240,
                255, 2, C::ForgetPassword},
    ControlSpec{404, "PromptReaderSystem", L, Edit, "", 1380, 1260, 3240, 285, 3,
                C::PromptReaderSystem},
    ControlSpec{405, "SaveLogon", L, Button, "Save", 2160, 2220, 1155, 375, 4, {}},
    ControlSpec{406, "CancelLogon", L, Button, "Cancel", 3465, 2220, 1155, 375, 5, {}},
    ControlSpec{430, "UserCap", L, Label, "User name:", 120, 150, 1200, 255, -1, {}},
    ControlSpec{431, "PasswordCap", L, Label, "Password:", 120, 540, 1200, 255, -1, {}},
    ControlSpec{432, "SystemCap", L, Label, "CMS:", 120, 1290, 1200, 255, -1, {}},
    ControlSpec{433,
                "LogonNote",
                L,
                Label,
                "Empty fields use the main window's user name, password and CMS.",
                120,
                1680,
                4500,
                480,
                -1,
                {}},

    ControlSpec{501, "ReportTimeout", O, Number, "", 3240, 120, 1200, 285, 0, C::ReportTimeout},
    ControlSpec{502, "Retries", O, Number, "", 3240, 510, 1200, 285, 1, C::Retries},
    ControlSpec{505, "NameTemplate", O, Edit, "", 3240, 900, 3000, 285, 2, C::NameTemplate},
    ControlSpec{506, "BurstPrompt", O, Edit, "", 3240, 1290, 3000, 285, 3, C::BurstPrompt},
    ControlSpec{507, "BurstValues", O, Edit, "", 3240, 1680, 3000, 285, 4, C::BurstValues},
    ControlSpec{503, "OptionsOK", O, Button, "OK", 3660, 3600, 1215, 375, 5, {}},
    ControlSpec{504, "OptionsCancel", O, Button, "Cancel", 5025, 3600, 1215, 375, 6, {}},
    ControlSpec{530,
                "TimeoutCap",
                O,
                Label,
                "Time limit per report (s, 0 = none):",
                120,
                150,
                3000,
                255,
                -1,
                {}},
    ControlSpec{
        531, "RetriesCap", O, Label, "Retries of a failed report:", 120, 540, 3000, 255, -1, {}},
    ControlSpec{
        532, "NameTemplateCap", O, Label, "Output name template:", 120, 930, 3000, 255, -1, {}},
    ControlSpec{533,
                "BurstPromptCap",
                O,
                Label,
                "Run once per value of the prompt:",
                120,
                1320,
                3000,
                255,
                -1,
                {}},
    ControlSpec{534, "BurstValuesCap", O, Label, "Its values:", 120, 1710, 3000, 255, -1, {}},
    ControlSpec{535, "DateTokenHelp", O, Label, "", 120, 2100, 6120, 1380, -1, C::DateTokenHelp},
};

// The two numbers are width and height in the same units as the control rows, and they have to
// enclose those rows. On the run options form the Cancel button ends at 5025 + 1215 = 6240 across
// and 3600 + 375 = 3975 down, within 6360 by 4095; a control placed further out needs a larger
// form here. The array length is deduced from the rows, which is why each one spells out its type.
const std::array kForms{
    FormSpec{Form::MainForm, "VantrelMainForm", "Vantrel", 10650, 6945},
    FormSpec{Form::NewFolder, "VantrelNewFolder", "Create new folder", 3990, 1335},
    FormSpec{Form::ReadPrompts, "VantrelReadPrompts", "Dialog Caption", 8565, 3060},
    FormSpec{Form::PromptLogon, "VantrelPromptLogon", "Prompt reading logon", 4740, 2715},
    FormSpec{Form::RunOptions, "VantrelRunOptions", "Run options", 6360, 4095},
};

} // namespace

// Returns the rows of all forms together, so a caller that builds one form has to filter by the
// form field. Keeping the table order while doing so preserves the focus order and leaves the
// frames below the other controls.
std::span<const ControlSpec> controlTable() {
    return kControls;
}

// Returns a reference, so it has no way to report a form without a row: such a form gets the first
// row, that of the main form. The main form therefore has to stay first, and a new Form value
// needs its own row, or its window would silently take the main form's texts and size.
const FormSpec& formSpec(Form form) {
    for (const FormSpec& spec : kForms)
        if (spec.form == form)
            return spec;
    return kForms.front();
}

// Searches across all forms without asking which one is meant, so a new id must be unused in the
// whole table and not just on its form. 505 finds the NameTemplate row; an id that is not listed,
// such as 999, gives null, which the caller has to check.
const ControlSpec* controlById(int id) {
    for (const ControlSpec& spec : kControls)
        if (spec.id == id)
            return &spec;
    return nullptr;
}

// Finds NameTemplate, for example, at the row with id 505. Captions, frames and the OK, Save and
// Cancel buttons of the logon and options forms are written with {} in place of a control, so they
// are reached by id instead. A control without a row gives null. The form is not part of the
// search, so listing one control on two forms would make the later row unreachable from here.
const ControlSpec* controlOf(desk::Control control) {
    for (const ControlSpec& spec : kControls)
        if (spec.control == control)
            return &spec;
    return nullptr;
}

} // namespace vantrel::winui

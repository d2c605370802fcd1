#pragma once

#include <string_view>

namespace vantrel::desk {

// The controls the window logic speaks to, named as the windows name them; a view finds its
// own control for each (a Qt object name, a Win32 child-window id) through controlName.
enum class Control {
    // The main window.
    SrcDrive,
    SrcFolder,
    SrcFiles,
    RPOpen,
    ApplyPrompts,
    TargetDrive,
    TargetFolder,
    GoToSrc,
    crNewFolder,
    Ops,
    Prefix,
    btBefore,
    btAfter,
    OutPutFormat,
    LogBox,
    UserName,
    LogonType,
    PassWord,
    lsCMS,
    Command1,
    Progress,
    Status,
    OpenJob,
    SaveJob,
    RunOptions,
    // The new-folder dialog.
    NewDir,
    btOK,
    // The prompt dialog.
    Promptlist,
    PromptValue,
    SetVal,
    OKButton,
    PromptLogon,
    // The prompt reader's logon.
    PromptReaderUser,
    PromptReaderPassword,
    ForgetPassword,
    PromptReaderSystem,
    // The run options.
    ReportTimeout,
    Retries,
    NameTemplate,
    BurstPrompt,
    BurstValues,
    DateTokenHelp,
};

// The control's name: "SrcDrive", "lsCMS", "PromptReaderUser", ...
std::string_view controlName(Control control);

} // namespace vantrel::desk

/*
 * Finds a control's name by a linear search through one table of pairs. The table repeats the enum
 * by hand and nothing checks its length against it, so a new control has to be added in both
 * places.
 */
#include "desk/Control.h"

#include <array>
#include <utility>

namespace vantrel::desk {
namespace {

using enum Control;

// std::pair turns each literal into a const char*, so the entries share one type and the array
// takes its length from the list. Their order does not matter, as the search compares values.
constexpr std::array kNames{
    std::pair{SrcDrive, "SrcDrive"},
    std::pair{SrcFolder, "SrcFolder"},
    std::pair{SrcFiles, "SrcFiles"},
    std::pair{RPOpen, "RPOpen"},
    std::pair{ApplyPrompts, "ApplyPrompts"},
    std::pair{TargetDrive, "TargetDrive"},
    std::pair{TargetFolder, "TargetFolder"},
    std::pair{GoToSrc, "GoToSrc"},
    std::pair{crNewFolder, "crNewFolder"},
    std::pair{Ops, "Ops"},
    std::pair{Prefix, "Prefix"},
    std::pair{btBefore, "btBefore"},
    std::pair{btAfter, "btAfter"},
    std::pair{OutPutFormat, "OutPutFormat"},
    std::pair{LogBox, "LogBox"},
    std::pair{UserName, "UserName"},
    std::pair{LogonType, "LogonType"},
    std::pair{PassWord, "PassWord"},
    std::pair{lsCMS, "lsCMS"},
    std::pair{Command1, "Command1"},
    std::pair{Progress, "Progress"},
    std::pair{Status, "Status"},
    std::pair{OpenJob, "OpenJob"},
    std::pair{SaveJob, "SaveJob"},
    std::pair{RunOptions, "RunOptions"},
    std::pair{NewDir, "NewDir"},
    std::pair{btOK, "btOK"},
    std::pair{Promptlist, "Promptlist"},
    std::pair{PromptValue, "PromptValue"},
    std::pair{SetVal, "SetVal"},
    std::pair{OKButton, "OKButton"},
    std::pair{PromptLogon, "PromptLogon"},
    std::pair{PromptReaderUser, "PromptReaderUser"},
    std::pair{PromptReaderPassword, "PromptReaderPassword"},
    std::pair{ForgetPassword, "ForgetPassword"},
    std::pair{PromptReaderSystem, "PromptReaderSystem"},
    std::pair{ReportTimeout, "ReportTimeout"},
    std::pair{Retries, "Retries"},
    std::pair{NameTemplate, "NameTemplate"},
    std::pair{BurstPrompt, "BurstPrompt"},
    std::pair{BurstValues, "BurstValues"},
    std::pair{DateTokenHelp, "DateTokenHelp"},
};

} // namespace

// The view returned points at a string literal, so it stays valid as long as the program runs.
std::string_view controlName(Control control) {
    for (const auto& [value, name] : kNames)
        if (value == control)
            return name;
    // Reached only for a value without an entry in the table.
    return {};
}

} // namespace vantrel::desk

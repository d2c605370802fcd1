/*
 * Builds the surroundings of a main window test and plays the user in it. DeskWorld lays out real
 * folders under a temporary root, registers report documents with the scripted application and
 * passes its doubles to the window logic through services. Desk joins that logic to a fake view: a
 * user action first changes the view's control, then calls the logic's handler where there is one.
 * Desk keeps a reference to its world, so the world must outlive it.
 */
#include "DeskWorld.h"

#include "desk/FolderList.h"
#include "env/Cms.h"
#include "env/PathJoin.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantrel::desktest {

using desk::Control;

desk::CredentialStore::Reading FakeCredentialStore::readPassword() {
    ++reads;
    // Runs before failure and stored are looked at, so a hook that changes either one changes this
    // very answer.
    if (duringRead)
        duringRead();
    if (!failure.empty())
        return {std::nullopt, failure};
    return {stored, {}};
}

std::string FakeCredentialStore::writePassword(const std::string& password) {
    // A failing write leaves the stored password as it was; an empty result means success.
    if (!failure.empty())
        return failure;
    stored = password;
    return {};
}

std::string FakeCredentialStore::deletePassword() {
    stored.reset();
    return {};
}

std::string MapSettings::value(const std::string& key) {
    // Looks the key up without adding it, so reading leaves values unchanged. An unknown key and
    // one stored empty give the same answer.
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

DeskWorld::DeskWorld() {
    driveA = addFolder(root.str() + env::pathSeparator() + "driveA");
    driveB = addFolder(root.str() + env::pathSeparator() + "driveB");
    profile = addFolder(root.str() + env::pathSeparator() + "profile");
    scripted.setApplicationVariable("USERPROFILE", profile);
    // The window's jobs check that each export left a file.
    scripted.writeExports = true;
    const std::string locData = env::connectionFolderPath(profile);
    connections.files[locData + "a.key"] = {"connection.common.config_name=Prod"};
    // The name stands on the second line here, so a reader that looks at the first line alone
    // would miss this connection.
    connections.files[locData + "b.key"] = {"other=1", "connection.common.config_name=Test"};
}

std::string DeskWorld::join(const std::string& folder, const std::string& name) {
    return env::joinPath(folder, name);
}

std::string DeskWorld::addReport(const std::string& folder, const std::string& fileName,
                                 support::ScriptedDocument document) {
    const std::string path = join(folder, fileName);
    // The folder must exist already, since opening a stream makes none. A failure throws before
    // the document is registered, so no document is known without its file.
    std::ofstream file(cli::TempFolder::fromUtf8(path), std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot create " + path);
    scripted.addDocument(path, std::move(document));
    return path;
}

std::string DeskWorld::addFolder(const std::string& path) {
    std::filesystem::create_directories(cli::TempFolder::fromUtf8(path));
    // Use this path rather than the argument in tests: openFolder compares paths as exact text.
    return desk::FolderList::cleanPath(path);
}

std::string DeskWorld::readText(const std::string& path) {
    std::ifstream in(cli::TempFolder::fromUtf8(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void DeskWorld::writeText(const std::string& path, const std::string& text) {
    std::ofstream(cli::TempFolder::fromUtf8(path), std::ios::binary) << text;
}

desk::MainServices DeskWorld::services(const std::string& startFolder) {
    // The values are matched to the members of MainServices by position, so their order must
    // follow its declaration.
    return {
        factory,      processes,    connections,      messages,
        promptReader, clock,        {driveA, driveB}, startFolder.empty() ? driveA : startFolder,
        engine,       engineProfile};
}

Desk::Desk(DeskWorld& world_, const std::string& startFolder)
    : world(world_), logic(view, world_.services(startFolder)) {
    // The view can get its pointer only now, as the logic is built on the view. It comes before
    // load so that the view can already reach the logic while loading.
    view.logic = &logic;
    logic.load();
}

Desk::~Desk() {
    // Called while view and logic both still exist; afterwards the logic is destroyed before the
    // view it refers to.
    logic.close();
}

void Desk::click(Control control) {
    switch (control) {
    case Control::Command1:
        logic.Command1_Click();
        break;
    case Control::Ops:
        // The box changes before the handler runs, so the handler reads the new state.
        view.setChecked(Control::Ops, !view.checked(Control::Ops));
        logic.Ops_Click();
        break;
    case Control::ApplyPrompts:
    case Control::ForgetPassword:
        view.setChecked(control, !view.checked(control));
        break;
    case Control::btBefore:
    case Control::btAfter:
        // Selecting one option button clears the other, so exactly one of the two is checked
        // afterwards.
        view.setChecked(Control::btBefore, control == Control::btBefore);
        view.setChecked(Control::btAfter, control == Control::btAfter);
        break;
    case Control::GoToSrc:
        logic.GoToSrc_Click();
        break;
    case Control::crNewFolder:
        logic.crNewFolder_Click();
        break;
    case Control::RPOpen:
        logic.RPOpen_Click();
        break;
    case Control::OpenJob:
        logic.OpenJob_Click();
        break;
    case Control::SaveJob:
        logic.SaveJob_Click();
        break;
    case Control::RunOptions:
        logic.RunOptions_Click();
        break;
    default:
        throw std::invalid_argument("no click for " + std::string(desk::controlName(control)));
    }
}

void Desk::choose(Control list, const std::string& entry) {
    const auto& entries = view.at(list).entries;
    const auto found = std::find(entries.begin(), entries.end(), entry);
    if (found == entries.end())
        throw std::invalid_argument(entry + " is not in " + std::string(desk::controlName(list)));
    // Selects the first match if the text occurs twice. The selection has to be in place before
    // the handler is told of the change.
    view.selectIndex(list, static_cast<int>(found - entries.begin()));
    if (list == Control::SrcDrive || list == Control::TargetDrive)
        logic.driveChanged(list);
    else
        logic.choiceChanged(list);
}

void Desk::openFolder(Control folders, const std::string& path) {
    const auto& rows = view.at(folders).rows;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const desk::FolderRow& row) { return row.path == path; });
    if (found == rows.end())
        throw std::invalid_argument(path + " is no row of " +
                                    std::string(desk::controlName(folders)));
    logic.folderOpened(folders, static_cast<std::size_t>(found - rows.begin()));
}

void Desk::selectReports(const std::vector<std::string>& names) {
    const auto& entries = view.at(Control::SrcFiles).entries;
    std::vector<bool> flags;
    // One flag for each entry, in list order: entries a, b, c with names {c} give false, false,
    // true. A name missing from the list is passed over without an error.
    for (const std::string& entry : entries)
        flags.push_back(std::find(names.begin(), names.end(), entry) != names.end());
    view.setSelectedFlags(Control::SrcFiles, flags);
}

bool Desk::finishRun() {
    return view.pumpUntil([this] { return !logic.busy(); });
}

std::vector<std::string> Desk::logFrom(std::size_t first) const {
    // Capped at the log's size: with 3 lines and first 5 the result is empty instead of starting
    // past the end.
    return {view.log.begin() + static_cast<std::ptrdiff_t>(std::min(first, view.log.size())),
            view.log.end()};
}

} // namespace vantrel::desktest

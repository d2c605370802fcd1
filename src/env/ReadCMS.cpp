/*
 * Starts a new report application, asks it for the user's profile folder and reads one CMS entry
 * from each connection file below that folder. A failure of the application shows a message and
 * gives an empty list, as does a missing profile variable. One unreadable file costs only its own
 * entry.
 */
#include "env/Cms.h"

#include "env/PathJoin.h"

#include <exception>

namespace vantrel::env {

// The result ends in a separator: with '/' and "/home/a" it is "/home/a/My Documents/My Business
// Objects Documents/LocData/".
std::string connectionFolderPath(const std::string& profile) {
    const char sep = pathSeparator();
    std::string folder = profile;
    for (const char* part : {"My Documents", "My Business Objects Documents", "LocData"}) {
        folder.push_back(sep);
        folder.append(part);
    }
    folder.push_back(sep);
    return folder;
}

std::vector<std::string> ReadCMS(reportapp::ReportApplicationFactory& factory,
                                 std::shared_ptr<reportapp::ReportApplication>& BOApp,
                                 ConnectionFolder& folder, log::MessageSink& messages) {
    const std::string cannotStart = "Could not start the report application: ";
    std::string profile;
    try {
        // The caller's old application is let go first, so a failing create() leaves BOApp null.
        BOApp.reset();
        BOApp = factory.create();
    } catch (const std::exception& error) {
        messages.showMessage(cannotStart + error.what());
        return {};
    }
    try {
        profile = BOApp->applicationVariables()->variableByName("USERPROFILE")->variableValue();
    } catch (const std::exception& error) {
        messages.showMessage(std::string("Could not read USERPROFILE of the report application: ") +
                             error.what());
        return {};
    }
    try {
        BOApp->appMethod25();
    } catch (const std::exception& error) {
        messages.showMessage(cannotStart + error.what());
        return {};
    }

    std::vector<std::string> files;
    try {
        files = folder.listFiles(connectionFolderPath(profile));
    } catch (const std::exception&) {
        return {}; // no connection files configured on this machine
    }

    std::vector<std::string> entries;
    entries.reserve(files.size());
    for (const std::string& file : files) {
        try {
            entries.push_back(GetCMS(folder.readLines(file)));
        } catch (const std::exception&) {
            // The empty entry keeps results in step with files: if the second of three fails,
            // entry 2 is empty and entry 3 still belongs to file 3.
            messages.showMessage(kCmsReadError);
            entries.emplace_back();
        }
    }
    return entries;
}

} // namespace vantrel::env

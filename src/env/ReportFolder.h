#pragma once

#include <string>
#include <vector>

namespace vantrel::env {

// The report entries of a folder as the window's file list shows them: the names of the
// files directly in it that match "*.rep" in any letter case, sorted by name without
// regard to letter case. Throws std::runtime_error naming the folder when it cannot be
// listed.
std::vector<std::string> listReportFiles(const std::string& folder);

// The names of the folders directly in a folder, as the windows' folder lists show them:
// hidden ones (a leading ".") left out, sorted as listReportFiles sorts. Throws
// std::system_error when the folder cannot be listed.
std::vector<std::string> listSubfolders(const std::string& folder);

// Puts report names into the order a folder's listing gives them, each name once.
void sortReportNames(std::vector<std::string>& names);

// The entries of a listing that a name given by a person means: the entry spelled exactly so
// if there is one, else every entry equal to it without regard to letter case.
std::vector<std::string> entriesNamed(const std::vector<std::string>& entries,
                                      const std::string& name);

} // namespace vantrel::env

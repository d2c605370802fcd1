/*
 * Sets up the state that the documents of one application share and checks a logon against the
 * names in the connection files. The running queries and the connection pool are held here and by
 * the document collection, so an interrupt here acts on the same objects the documents use.
 */
#include "reportapp/local/LocalApplication.h"

#include "reportapp/ReportError.h"
#include "reportapp/local/ConnectionNames.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::reportapp::local {

// The document collection copies the two shared pointers, so their members must stay declared
// before it in the class; otherwise it would receive null pointers.
LocalApplication::LocalApplication(std::string profileFolder, ResultStoreLimits limits,
                                   WarningSink warnings, ExportClock clock,
                                   RowsWrittenSink rowsWritten)
    : m_profileFolder(std::move(profileFolder)), m_running(std::make_shared<RunningQueries>()),
      m_connections(std::make_shared<SqliteConnectionPool>()),
      m_documents(std::make_shared<LocalDocuments>(m_running, m_connections, limits,
                                                   std::move(warnings), std::move(clock),
                                                   std::move(rowsWritten))),
      m_variables(std::make_shared<LocalVariables>("report application")) {
    m_variables->append(
        std::make_shared<LocalVariable>("USERPROFILE", m_profileFolder, false, "USERPROFILE"));
}

void LocalApplication::interrupt() {
    m_running->interruptAll();
    m_connections->closeAll();
}

std::string LocalApplication::connectionFolder(const std::string& profileFolder) {
    return profileFolder + "/My Documents/My Business Objects Documents/LocData/";
}

void LocalApplication::logOn(const std::string&, const std::string&, const std::string& system,
                             const std::string&, bool, bool) {
    const std::string folder = connectionFolder(m_profileFolder);
    std::vector<std::string> names;
    try {
        // A folder that cannot be listed surfaces as a ReportError that names the system and
        // carries the cause.
        names = ConnectionNames::read(folder);
    } catch (const std::runtime_error& cause) {
        throw ReportError(kErrorGeneral, "Cannot log on to \"" + system + "\": " + cause.what());
    }
    // The comparison is exact, case included. An empty system name cannot match, because reading
    // drops empty values.
    if (std::find(names.begin(), names.end(), system) == names.end())
        throw ReportError(kErrorGeneral, "Cannot log on to \"" + system +
                                             "\": no connection file in \"" + folder +
                                             "\" configures a CMS of that name");
}

} // namespace vantrel::reportapp::local

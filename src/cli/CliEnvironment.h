#pragma once

#include "batch/Clock.h"
#include "env/ConnectionFolder.h"
#include "env/ProcessTable.h"
#include "reportapp/Engines.h"
#include "reportapp/ReportApplication.h"

#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>

namespace vantrel::cli {

// Everything vantrel-batch talks to outside itself; main() passes the real ones, tests
// their own.
struct CliEnvironment {
    std::istream& in;
    std::ostream& out; // the log lines and the lists
    std::ostream& err; // messages meant for a person
    std::function<std::unique_ptr<reportapp::ReportApplicationFactory>(
        const reportapp::EngineOptions&)>
        makeFactory;
    env::ProcessTable& processes;
    batch::Clock& clock;
    env::ConnectionFolder& connections; // for --list-cms
    // When true, a password typed on a terminal for --password-stdin is not echoed.
    bool hideTypedPassword = false;
    // When true, the signals that ask the process to end stop a job cleanly instead.
    bool stopOnSignals = false;
    // When true, standard error is a terminal, and a job shows its progress there in one
    // line redrawn in place.
    bool errIsTerminal = false;
    // That terminal's width in columns, asked at each drawing of the line; 0 or none when not
    // known.
    std::function<std::size_t()> errColumns;
    // The engine a job runs on when it names none.
    reportapp::Engine platformEngine = reportapp::Engine::Local;
};

} // namespace vantrel::cli

#include "cli/RunOnSystem.h"

#include "batch/SystemClock.h"
#include "cli/BatchCommand.h"
#include "cli/ErrorTerminal.h"
#include "cli/ExitStatus.h"
#include "env/SystemConnectionFolder.h"
#include "env/SystemProcessTable.h"
#include "reportapp/Engines.h"

#include <iostream>

namespace vantrel::cli {

int runOnSystem(const std::vector<std::string>& args) {
    std::ios::sync_with_stdio(false);
    batch::SystemClock clock;
    env::SystemProcessTable processes;
    env::SystemConnectionFolder connections;
    CliEnvironment environment{
        std::cin,    std::cout, std::cerr, reportapp::makeFactory,   processes, clock,
        connections, true,      true,      standardErrorIsTerminal()};
    try {
        return BatchCommand(environment).run(args);
    } catch (const std::exception& error) {
        std::cerr << "vantrel-batch: " << error.what() << std::endl;
        return kExitCouldNotRun;
    }
}

} // namespace vantrel::cli

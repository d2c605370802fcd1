#include "cli/RunOnSystem.h"

#include "batch/SystemClock.h"
#include "cli/BatchCommand.h"
#include "cli/ErrorTerminal.h"
#include "cli/ExitStatus.h"
#include "env/SystemConnectionFolder.h"
#include "env/SystemProcessTable.h"
#include "reportapp/Engines.h"

namespace vantrel::cli {

int runOnSystem(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    batch::SystemClock clock;
    env::SystemProcessTable processes;
    env::SystemConnectionFolder connections;
    CliEnvironment environment{in,
                               out,
                               err,
                               reportapp::makeFactory,
                               processes,
                               clock,
                               connections,
                               true,
                               true,
                               standardErrorIsTerminal(),
                               standardErrorColumns,
                               reportapp::defaultEngine()};
    try {
        return BatchCommand(environment).run(args);
    } catch (const std::exception& error) {
        err << "vantrel-batch: " << error.what() << std::endl;
        return kExitCouldNotRun;
    }
}

} // namespace vantrel::cli

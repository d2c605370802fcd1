#include "batch/SystemClock.h"
#include "cli/BatchCommand.h"
#include "cli/ExitStatus.h"
#include "env/SystemConnectionFolder.h"
#include "env/SystemProcessTable.h"
#include "reportapp/Engines.h"

#include <iostream>

int main(int argc, char* argv[]) {
    using namespace vantrel;
    std::ios::sync_with_stdio(false);
    batch::SystemClock clock;
    env::SystemProcessTable processes;
    env::SystemConnectionFolder connections;
    cli::CliEnvironment environment{std::cin,  std::cout, std::cerr,   reportapp::makeFactory,
                                    processes, clock,     connections, true};
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        return cli::BatchCommand(environment).run(args);
    } catch (const std::exception& error) {
        std::cerr << "vantrel-batch: " << error.what() << std::endl;
        return cli::kExitCouldNotRun;
    }
}

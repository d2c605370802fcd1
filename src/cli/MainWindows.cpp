#include "cli/RunOnSystem.h"
#include "reportapp/com/WideText.h"

// The wide entry point gives the arguments as typed, whatever the ANSI code page holds.
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(vantrel::reportapp::com::toUtf8(argv[i]));
    return vantrel::cli::runOnSystem(args);
}

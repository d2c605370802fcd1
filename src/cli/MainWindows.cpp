#include "cli/ConsoleStreamBuf.h"
#include "cli/RunOnSystem.h"
#include "reportapp/com/WideText.h"

#include <windows.h>

#include <iostream>

// The wide entry point gives the arguments as typed, whatever the ANSI code page holds.
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(vantrel::reportapp::com::toUtf8(argv[i]));
    std::ios::sync_with_stdio(false);
    vantrel::cli::ConsoleStreamBuf outBuffer(GetStdHandle(STD_OUTPUT_HANDLE));
    vantrel::cli::ConsoleStreamBuf errBuffer(GetStdHandle(STD_ERROR_HANDLE));
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    err.setf(std::ios::unitbuf);
    return vantrel::cli::runOnSystem(args, std::cin, out, err);
}

#include "cli/ConsoleInputBuf.h"
#include "cli/ConsoleStreamBuf.h"
#include "cli/RunOnSystem.h"
#include "reportapp/com/WideText.h"

#include <windows.h>

#include <iostream>
#include <istream>

// The wide entry point gives the arguments as typed, whatever the ANSI code page holds.
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(vantrel::reportapp::com::toUtf8(argv[i]));
    std::ios::sync_with_stdio(false);
    vantrel::cli::ConsoleInputBuf inBuffer(GetStdHandle(STD_INPUT_HANDLE));
    vantrel::cli::ConsoleStreamBuf outBuffer(GetStdHandle(STD_OUTPUT_HANDLE));
    vantrel::cli::ConsoleStreamBuf errBuffer(GetStdHandle(STD_ERROR_HANDLE));
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    err.setf(std::ios::unitbuf);
    return vantrel::cli::runOnSystem(args, in, out, err);
}

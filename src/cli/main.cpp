/*
 * Hands runOnSystem the standard streams and the arguments after the program name, if any.
 */
#include "cli/RunOnSystem.h"

#include <iostream>

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    return vantrel::cli::runOnSystem(
        std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cin, std::cout,
        std::cerr);
}

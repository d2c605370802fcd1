#include "cli/RunOnSystem.h"

int main(int argc, char* argv[]) {
    return vantrel::cli::runOnSystem(
        std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_replay.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Large reads and writes: the tool buffers itself.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vantora::replay::runReplay(args, std::cin, std::cout, std::cerr);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/run_replay.h"
#include "tools/replay/translation.h"

#include <iostream>

int main(int argc, char** argv)
{
    // The user's locale: the language of the tool's texts and the decimal point of its figures.
    vantora::replay::useUserLocale();
    // Large reads and writes: the tool buffers itself.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vantora::replay::runReplay(args, std::cin, std::cout, std::cerr);
}

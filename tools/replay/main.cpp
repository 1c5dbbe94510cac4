// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/console.h"
#include "tools/replay/input_file.h"
#include "tools/replay/run_replay.h"
#include "tools/replay/translation.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The reports are bytes, as on Linux: no "\r" added before each "\n", and a Ctrl-Z in the input is no end.
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
    // The texts are UTF-8 (the program's manifest makes that its code page): a console shows them as that while the
    // tool runs, and is given its own code page back at the end.
    static const UINT consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        std::atexit([] { SetConsoleOutputCP(consoleCodePage); });
    }
#endif
    // The user's locale: the language of the tool's texts and the decimal point of its figures.
    vantora::replay::useUserLocale();
    // Ctrl-C ends the run between two blocks of items, with every report whole; a terminal sees the progress.
    vantora::replay::console::catchInterruption();
#ifdef _WIN32
    vantora::replay::console::showProgress(_isatty(_fileno(stderr)) != 0);
#else
    vantora::replay::console::showProgress(isatty(fileno(stderr)) != 0);
#endif
    // Large reads and writes: the tool buffers itself. Standard input is read from its descriptor, as the files are,
    // so that Ctrl-C ends a read that waits.
    std::ios::sync_with_stdio(false);
    vantora::replay::InputFile standardInput;
#ifdef _WIN32
    standardInput.attach(_fileno(stdin));
#else
    standardInput.attach(fileno(stdin));
#endif
    std::istream in(&standardInput);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vantora::replay::runReplay(args, in, std::cout, std::cerr);
}

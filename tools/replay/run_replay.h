// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantora::replay {

// Runs vantora-replay: `args` are the command-line arguments after the program name, `in` is standard input (read
// for "-" or when no file is given). The report goes to `out`, diagnostics to `err`. Returns the exit status:
// 0 all went through, 1 a typed value failed the integer conversion, 2 a usage error, an unreadable file or a bad
// command.
int runReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace vantora::replay

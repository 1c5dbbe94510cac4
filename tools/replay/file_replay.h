// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "command_line.h"
#include "output_buffer.h"
#include "replay_port.h"
#include "report_writer.h"

#include <functional>
#include <iosfwd>
#include <string_view>

namespace vantora::replay {

// Plays one script in a session of its own, as if the program had been started afresh for it: the session start
// with the options' answer, the setup options, then line after line, one record per coup and per command, until
// the input ends, a "Beenden" ends the program or a bad command stops the file. Reports each failed conversion and
// each bad command on the error stream as FILE:LINE: message. Knows nothing of the report formats.
class FileReplay
{
public:
    FileReplay(const CommandLine& options, ReportWriter& writer, OutputBuffer& errors);

    // Returns the file's exit status: 0, 1 when a typed value failed the conversion, 2 for a bad command.
    int play(std::string_view file, std::istream& in, const std::function<void()>& beforeWait);

    // The session start and the setup options on a new session. Calls onError(option, message) for each typed
    // value that failed the conversion.
    static void prepare(Session& session, ReplayPort& port, const CommandLine& options,
                        const std::function<void(std::string_view, std::string_view)>& onError);

private:
    // FILE:LINE: message on the error stream.
    void reportError(std::string_view file, std::size_t line, std::string_view message);
    void reportErrors(std::string_view file, std::size_t line, const ReplayPort& port);

    const CommandLine& options_;
    ReportWriter& writer_;
    OutputBuffer& errors_;
};

} // namespace vantora::replay

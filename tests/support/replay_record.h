// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_state.h"
#include "tools/replay/jsonl_writer.h"
#include "tools/replay/output_buffer.h"
#include "tools/replay/report_writer.h"

#include <sstream>
#include <string>
#include <vector>

namespace vantora::testing {

// A record of a session's state, written as vantora-replay writes its own, for comparing a window or a resume with
// the tool. Needs vantora_replay_lib.
inline std::string asRecord(const SessionState& state)
{
    std::ostringstream text;
    {
        replay::OutputBuffer out(text);
        replay::JsonlWriter writer(nullptr, "window");
        const std::vector<Dialog> none;
        replay::Record record;
        record.dialogs = &none;
        record.state = &state;
        writer.record(record, out);
    }
    std::string line = text.str();
    line.pop_back(); // its line end
    return line;
}

// The state part of a record: all but its origin, the line's own input, error and dialogs, and "virtual", which
// the tool reports only for coups.
inline std::string stateOf(const std::string& record)
{
    const auto start = record.find("\"count\":");
    const auto virtualKey = record.find(",\"virtual\":");
    const auto history = record.find(",\"history\":");
    if (start == std::string::npos || virtualKey == std::string::npos || history == std::string::npos) {
        return record;
    }
    return record.substr(start, virtualKey - start) + record.substr(history);
}

} // namespace vantora::testing

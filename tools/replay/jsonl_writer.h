// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output_buffer.h"
#include "report_writer.h"

#include <string>

namespace vantora::replay {

// The jsonl report: one JSON object per record, one line each, keys in their fixed order.
class JsonlWriter : public ReportWriter
{
public:
    explicit JsonlWriter(OutputBuffer& out) : out_(out) {}

    void beginFile(std::string_view file, const SessionState& state) override;
    void record(const Record& record) override;
    void endFile(const FileOutcome&) override {}
    bool finish() override { return true; }

private:
    OutputBuffer& out_;
    std::string recordStart_; // {"file":"…","line":
};

} // namespace vantora::replay

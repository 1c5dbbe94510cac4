// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output_buffer.h"
#include "report_writer.h"

#include <string>

namespace vantora::replay {

// The csv report (RFC 4180): a header row, then one row per record with the fields of the jsonl report, lists
// joined by blanks, dialogs by "|", the displays left out.
class CsvWriter : public ReportWriter
{
public:
    explicit CsvWriter(OutputBuffer& out);

    void beginFile(std::string_view file, const SessionState& state) override;
    void record(const Record& record) override;
    void endFile(const FileOutcome&) override {}
    bool finish() override { return true; }

private:
    OutputBuffer& out_;
    std::string file_; // the file's field, quoted as needed
    std::string line_;
};

} // namespace vantora::replay

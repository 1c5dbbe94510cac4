// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/replay/report_writer.h"

#include <string>

namespace vantora::replay {

// The csv report (RFC 4180): a header row, then one row per record with the fields of the jsonl report, lists
// joined by blanks, dialogs by "|", the displays left out. Written into the buffer directly, as jsonl is.
class CsvWriter : public RecordWriter
{
public:
    CsvWriter(const std::string* variant, std::string_view file);

    static void writeHeader(OutputBuffer& out, bool withVariant);
    void record(const Record& record, OutputBuffer& out) override;

private:
    std::string recordStart_; // the variant's and the file's fields, quoted as needed, each with its comma
};

} // namespace vantora::replay

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/replay/report_writer.h"

#include <string>

namespace vantora::replay {

// The jsonl report: one JSON object per record, one line each, keys in their fixed order; the variant's name first
// when variants are compared.
class JsonlWriter : public RecordWriter
{
public:
    JsonlWriter(const std::string* variant, std::string_view file);

    // The start of a JSON object about one variant's play of one file, as every jsonl report's line starts:
    // {"variant":"…","file":"…" (the variant's name when variants are compared).
    static std::string objectStart(const std::string* variant, std::string_view file);

    void record(const Record& record, OutputBuffer& out) override;

private:
    std::string recordStart_; // {"variant":"…","file":"…","line":
};

} // namespace vantora::replay

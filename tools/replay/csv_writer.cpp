// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_writer.h"

#include "text_escape.h"

namespace vantora::replay {

namespace {

void appendNumberList(std::string& out, const SessionState& state, bool (*holds)(const SessionState&, Coup))
{
    bool first = true;
    for (Coup n = 0; n < NumberCount; ++n) {
        if (holds(state, n)) {
            if (!first) {
                out += ' ';
            }
            first = false;
            appendNumber(out, n);
        }
    }
}

} // namespace

CsvWriter::CsvWriter(OutputBuffer& out) : out_(out)
{
    out_.append("file,line,input,error,dialogs,ended,count,win,stake_minus_wins,balance,start_balance,upper,lower,"
                "fallback,play_start,stake,bet,shown,virtual,history\r\n");
}

void CsvWriter::beginFile(std::string_view file, const SessionState&)
{
    file_.clear();
    appendCsvField(file_, file);
}

void CsvWriter::record(const Record& record)
{
    const SessionState& st = *record.state;
    std::string& out = line_;
    out.clear();
    out += file_;
    out += ',';
    appendNumber(out, static_cast<std::int64_t>(record.line));
    out += ',';
    appendCsvField(out, record.input);
    out += ',';
    if (record.error) {
        appendCsvField(out, *record.error);
    }
    out += ',';
    // Captions hold no comma or quote, so the joined list needs no quoting.
    for (std::size_t i = 0; i < record.dialogs->size(); ++i) {
        if (i > 0) {
            out += '|';
        }
        out += caption((*record.dialogs)[i]);
    }
    out += record.ended ? ",true," : ",false,";
    for (const Amount value : {st.CoupCount, st.CoupWin, st.StakeMinusWins, st.Balance, st.StartBalance, st.UpperLimit,
                               st.LowerLimit, st.UpperLimitFallback, st.PlayStartBalance, st.CoupStake}) {
        appendNumber(out, value);
        out += ',';
    }
    appendNumberList(out, st, [](const SessionState& s, Coup n) { return s.BetTable[n] == n; });
    out += ',';
    appendNumberList(out, st, [](const SessionState& s, Coup n) { return s.BetSet.test(n); });
    out += record.isVirtual ? ",true," : ",false,";
    for (std::size_t k = 1; k <= 12; ++k) {
        if (k > 1) {
            out += ' ';
        }
        appendNumber(out, st.DisplayHistory[k]);
    }
    out += "\r\n";
    out_.append(out);
    out_.flushIfFull();
}

} // namespace vantora::replay

#include "jsonl_writer.h"

#include "text_escape.h"

namespace vantora::replay {

namespace {

void appendNumberList(std::string& out, const SessionState& state, bool (*holds)(const SessionState&, Coup))
{
    out += '[';
    bool first = true;
    for (Coup n = 0; n < NumberCount; ++n) {
        if (holds(state, n)) {
            if (!first) {
                out += ',';
            }
            first = false;
            appendNumber(out, n);
        }
    }
    out += ']';
}

} // namespace

void JsonlWriter::beginFile(std::string_view file, const SessionState&)
{
    recordStart_ = "{\"file\":";
    appendJsonString(recordStart_, file);
    recordStart_ += ",\"line\":";
}

void JsonlWriter::record(const Record& record)
{
    const SessionState& st = *record.state;
    std::string& out = out_.text();
    out += recordStart_;
    appendNumber(out, static_cast<std::int64_t>(record.line));
    out += ",\"input\":";
    appendJsonString(out, record.input);
    out += ",\"error\":";
    if (record.error) {
        appendJsonString(out, *record.error);
    } else {
        out += "null";
    }
    out += ",\"dialogs\":[";
    for (std::size_t i = 0; i < record.dialogs->size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += '"';
        out += caption((*record.dialogs)[i]);
        out += '"';
    }
    out += record.ended ? "],\"ended\":true,\"count\":" : "],\"ended\":false,\"count\":";
    appendNumber(out, st.CoupCount);
    out += ",\"win\":";
    appendNumber(out, st.CoupWin);
    out += ",\"stake_minus_wins\":";
    appendNumber(out, st.StakeMinusWins);
    out += ",\"balance\":";
    appendNumber(out, st.Balance);
    out += ",\"start_balance\":";
    appendNumber(out, st.StartBalance);
    out += ",\"upper\":";
    appendNumber(out, st.UpperLimit);
    out += ",\"lower\":";
    appendNumber(out, st.LowerLimit);
    out += ",\"fallback\":";
    appendNumber(out, st.UpperLimitFallback);
    out += ",\"play_start\":";
    appendNumber(out, st.PlayStartBalance);
    out += ",\"stake\":";
    appendNumber(out, st.CoupStake);
    out += ",\"bet\":";
    appendNumberList(out, st, [](const SessionState& s, Coup n) { return s.BetTable[n] == n; });
    out += ",\"shown\":";
    appendNumberList(out, st, [](const SessionState& s, Coup n) { return s.BetSet.test(n); });
    out += record.isVirtual ? ",\"virtual\":true,\"history\":[" : ",\"virtual\":false,\"history\":[";
    for (std::size_t k = 1; k <= 12; ++k) {
        if (k > 1) {
            out += ',';
        }
        appendNumber(out, st.DisplayHistory[k]);
    }
    out += "],\"displays\":{\"coup\":";
    appendJsonString(out, st.Display.CoupDisplay);
    out += ",\"start\":";
    appendJsonString(out, st.Display.StartBalanceDisplay);
    out += ",\"stake\":";
    appendJsonString(out, st.Display.StakeDisplay);
    out += ",\"win\":";
    appendJsonString(out, st.Display.WinDisplay);
    out += ",\"balance\":";
    appendJsonString(out, st.Display.BalanceDisplay);
    out += "}}\n";
    out_.flushIfFull();
}

} // namespace vantora::replay

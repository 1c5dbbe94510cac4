#include "jsonl_writer.h"

#include "text_escape.h"

namespace vantora::replay {

namespace {

using namespace std::string_view_literals;

// The fixed part of a record: keys, numbers and lists. Far more than any record needs besides its texts.
constexpr std::size_t FixedRoom = 1024;

template <typename Holds>
char* putNumberList(char* out, Holds holds)
{
    *out++ = '[';
    const char* first = out;
    for (Coup n = 0; n < NumberCount; ++n) {
        if (holds(n)) {
            if (out != first) {
                *out++ = ',';
            }
            out = putNumber(out, n);
        }
    }
    *out++ = ']';
    return out;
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
    const Displays& d = st.Display;
    const std::string_view error = record.error.value_or(std::string_view{});
    char* p = out_.room(FixedRoom + recordStart_.size() + jsonStringRoom(record.input.size()) +
                        jsonStringRoom(error.size()) + jsonStringRoom(d.StartBalanceDisplay.size()));
    p = put(p, recordStart_);
    p = putNumber(p, static_cast<std::int64_t>(record.line));
    p = put(p, ",\"input\":"sv);
    p = putJsonString(p, record.input);
    p = put(p, ",\"error\":"sv);
    p = record.error ? putJsonString(p, error) : put(p, "null"sv);
    p = put(p, ",\"dialogs\":["sv);
    for (std::size_t i = 0; i < record.dialogs->size(); ++i) {
        if (i > 0) {
            *p++ = ',';
        }
        *p++ = '"';
        p = put(p, caption((*record.dialogs)[i]));
        *p++ = '"';
    }
    p = put(p, record.ended ? "],\"ended\":true,\"count\":"sv : "],\"ended\":false,\"count\":"sv);
    p = putNumber(p, st.CoupCount);
    p = put(p, ",\"win\":"sv);
    p = putNumber(p, st.CoupWin);
    p = put(p, ",\"stake_minus_wins\":"sv);
    p = putNumber(p, st.StakeMinusWins);
    p = put(p, ",\"balance\":"sv);
    p = putNumber(p, st.Balance);
    p = put(p, ",\"start_balance\":"sv);
    p = putNumber(p, st.StartBalance);
    p = put(p, ",\"upper\":"sv);
    p = putNumber(p, st.UpperLimit);
    p = put(p, ",\"lower\":"sv);
    p = putNumber(p, st.LowerLimit);
    p = put(p, ",\"fallback\":"sv);
    p = putNumber(p, st.UpperLimitFallback);
    p = put(p, ",\"play_start\":"sv);
    p = putNumber(p, st.PlayStartBalance);
    p = put(p, ",\"stake\":"sv);
    p = putNumber(p, st.CoupStake);
    p = put(p, ",\"bet\":"sv);
    p = putNumberList(p, [&](Coup n) { return st.BetTable[n] == n; });
    p = put(p, ",\"shown\":"sv);
    p = putNumberList(p, [&](Coup n) { return st.BetSet.test(n); });
    p = put(p, record.isVirtual ? ",\"virtual\":true,\"history\":["sv : ",\"virtual\":false,\"history\":["sv);
    for (std::size_t k = 1; k <= 12; ++k) {
        if (k > 1) {
            *p++ = ',';
        }
        p = putNumber(p, st.DisplayHistory[k]);
    }
    // The display texts are numbers, "--" or the typed start balance.
    p = put(p, "],\"displays\":{\"coup\":"sv);
    p = putJsonString(p, d.CoupDisplay);
    p = put(p, ",\"start\":"sv);
    p = putJsonString(p, d.StartBalanceDisplay);
    p = put(p, ",\"stake\":"sv);
    p = putJsonString(p, d.StakeDisplay);
    p = put(p, ",\"win\":"sv);
    p = putJsonString(p, d.WinDisplay);
    p = put(p, ",\"balance\":"sv);
    p = putJsonString(p, d.BalanceDisplay);
    p = put(p, "}}\n"sv);
    out_.commit(p);
    out_.flushIfFull();
}

} // namespace vantora::replay

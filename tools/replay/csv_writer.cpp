// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/csv_writer.h"

#include "tools/replay/text_escape.h"

#include <algorithm>
#include <iterator>

namespace vantora::replay {

namespace {

using namespace std::string_view_literals;

// The figures of the state, in the row's order.
constexpr Amount SessionState::*Figures[] = {
    &SessionState::CoupCount,        &SessionState::CoupWin,
    &SessionState::StakeMinusWins,   &SessionState::Balance,
    &SessionState::StartBalance,     &SessionState::UpperLimit,
    &SessionState::LowerLimit,       &SessionState::UpperLimitFallback,
    &SessionState::PlayStartBalance, &SessionState::CoupStake,
};

// The coups of the permanence column.
constexpr std::size_t HistoryShown = 12;

constexpr std::string_view boolField(bool value)
{
    return value ? ",true,"sv : ",false,"sv;
}

// The most that a row takes besides its variant and file, input, error and dialogs: made from the pieces it writes.
constexpr std::size_t FixedRoom = NumberRoom + 3 + 2 * boolField(false).size() + std::size(Figures) * (NumberRoom + 1) +
                                  2 * NumberListRoom + 1 + HistoryShown * (NumberRoom + 1) + 2;

// A dialog in the list: its caption and a bar.
constexpr std::size_t DialogRoom = [] {
    std::size_t longest = 0;
    for (const Dialog dialog : AllDialogs) {
        longest = std::max(longest, caption(dialog).size());
    }
    return longest + 1;
}();

} // namespace

CsvWriter::CsvWriter(const std::string* variant, std::string_view file)
{
    if (variant != nullptr) {
        appendCsvField(recordStart_, *variant);
        recordStart_ += ',';
    }
    appendCsvField(recordStart_, file);
    recordStart_ += ',';
}

void CsvWriter::writeHeader(OutputBuffer& out, bool withVariant)
{
    if (withVariant) {
        out.append("variant,");
    }
    out.append("file,line,input,error,dialogs,ended,count,win,stake_minus_wins,balance,start_balance,upper,lower,"
               "fallback,play_start,stake,bet,shown,virtual,history\r\n");
}

void CsvWriter::record(const Record& record, OutputBuffer& out)
{
    const SessionState& st = *record.state;
    const std::string_view error = record.error.value_or(std::string_view{});
    char* p = out.room(FixedRoom + recordStart_.size() + csvFieldRoom(record.input.size()) +
                       csvFieldRoom(error.size()) + record.dialogs->size() * DialogRoom);
    p = put(p, recordStart_);
    p = putNumber(p, static_cast<std::int64_t>(record.line));
    *p++ = ',';
    p = putCsvField(p, record.input);
    *p++ = ',';
    if (record.error) {
        p = putCsvField(p, error);
    }
    *p++ = ',';
    // Captions hold no comma or quote, so the joined list needs no quoting.
    for (std::size_t i = 0; i < record.dialogs->size(); ++i) {
        if (i > 0) {
            *p++ = '|';
        }
        p = put(p, caption((*record.dialogs)[i]));
    }
    p = put(p, boolField(record.ended));
    for (const auto figure : Figures) {
        p = putNumber(p, st.*figure);
        *p++ = ',';
    }
    p = putNumberList(p, ' ', [&](Coup n) { return st.BetTable.test(n); });
    *p++ = ',';
    p = putNumberList(p, ' ', [&](Coup n) { return st.BetSet.test(n); });
    p = put(p, boolField(record.isVirtual));
    for (std::size_t k = 1; k <= HistoryShown; ++k) {
        if (k > 1) {
            *p++ = ' ';
        }
        p = putNumber(p, st.DisplayHistory[k]);
    }
    p = put(p, "\r\n"sv);
    out.commit(p);
    out.flushIfFull();
}

} // namespace vantora::replay

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/jsonl_writer.h"

#include "tools/replay/text_escape.h"

#include <algorithm>
#include <vector>

namespace vantora::replay {

namespace {

using namespace std::string_view_literals;

// A list of numbers 0 to 36 in its brackets.
constexpr std::size_t BracketedListRoom = 2 + NumberListRoom;

// The figures of the state, in the record's order, each with its key.
struct Figure
{
    // Holds the leading comma, the quotes and the colon, so the loop in record() adds no
    // punctuation of its own; an entry can therefore never be the first member of the object.
    std::string_view key;
    // A pointer to member, applied to each record's state as st.*figure.value; an entry added to
    // the table is both written and counted in FixedRoom.
    Amount SessionState::*value;
};
constexpr Figure Figures[] = {
    {",\"count\":", &SessionState::CoupCount},
    {",\"win\":", &SessionState::CoupWin},
    {",\"stake_minus_wins\":", &SessionState::StakeMinusWins},
    {",\"balance\":", &SessionState::Balance},
    {",\"start_balance\":", &SessionState::StartBalance},
    {",\"upper\":", &SessionState::UpperLimit},
    {",\"lower\":", &SessionState::LowerLimit},
    {",\"fallback\":", &SessionState::UpperLimitFallback},
    {",\"play_start\":", &SessionState::PlayStartBalance},
    {",\"stake\":", &SessionState::CoupStake},
};

// The displays after the start balance, each with its key.
struct KeyedDisplay
{
    std::string_view key;
    NumberDisplay Displays::*display;
};
constexpr KeyedDisplay LastDisplays[] = {
    {",\"stake\":", &Displays::StakeDisplay},
    {",\"win\":", &Displays::WinDisplay},
    {",\"balance\":", &Displays::BalanceDisplay},
};

// The coups of the permanence column.
constexpr std::size_t HistoryShown = 12;

// The start of a line: the variant's name when variants are compared, then the file.
constexpr std::string_view VariantStart = "{\"variant\":";
constexpr std::string_view FileAfterVariantKey = ",\"file\":";
constexpr std::string_view FileStart = "{\"file\":";

// The record's other fixed texts, in their order.
constexpr std::string_view SessionKey = ",\"session\":";
// The record's other fixed texts, in their order.
constexpr std::string_view InputKey = ",\"input\":";
constexpr std::string_view ErrorKey = ",\"error\":";
// Written bare, without quotes, so that a record without an error differs from one whose error
// text is empty.
constexpr std::string_view NoError = "null";
constexpr std::string_view DialogsKey = ",\"dialogs\":[";
// Begins with the bracket that closes the list DialogsKey opened, so the two must stay in this
// order even when no dialog was opened.
constexpr std::string_view EndedKey = "],\"ended\":";
constexpr std::string_view BetKey = ",\"bet\":";
constexpr std::string_view ShownKey = ",\"shown\":";
constexpr std::string_view VirtualKey = ",\"virtual\":";
constexpr std::string_view HistoryKey = ",\"history\":[";
// Closes the history list and opens the nested displays object; RecordEnd's two braces close that
// object and then the record.
constexpr std::string_view CoupDisplayKey = "],\"displays\":{\"coup\":";
constexpr std::string_view StartDisplayKey = ",\"start\":";
constexpr std::string_view RecordEnd = "}}\n";

constexpr std::string_view boolText(bool value)
{
    return value ? "true"sv : "false"sv;
}

// The most that a record takes besides its file, input, error, start balance display and dialogs: made from the
// pieces above, so it cannot fall behind them.
constexpr std::size_t FixedRoom = [] {
    std::size_t room = 2 * NumberRoom; // the line and the session
    for (const std::string_view text : {SessionKey, InputKey, ErrorKey, NoError, DialogsKey, EndedKey, BetKey, ShownKey,
                                        VirtualKey, HistoryKey, CoupDisplayKey, StartDisplayKey, RecordEnd}) {
        room += text.size();
    }
    room += 2 * boolText(false).size();
    for (const Figure& figure : Figures) {
        room += figure.key.size() + NumberRoom;
    }
    room += 2 * BracketedListRoom;
    room += HistoryShown * (NumberRoom + 1);
    room += jsonStringRoom(DisplayText::MaxSize);
    for (const KeyedDisplay& display : LastDisplays) {
        room += display.key.size() + jsonStringRoom(DisplayText::MaxSize);
    }
    return room;
}();

// A dialog in the list: its caption, quoted, and a comma.
constexpr std::size_t DialogRoom = [] {
    std::size_t longest = 0;
    for (const Dialog dialog : AllDialogs) {
        longest = std::max(longest, caption(dialog).size());
    }
    // Two quotes and the comma; the first dialog has no comma, so the sum is never too small.
    return longest + 3;
}();

// The captions of the dialogs, quoted, between commas.
char* putDialogs(char* p, const std::vector<Dialog>& dialogs)
{
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        if (i > 0) {
            *p++ = ',';
        }
        *p++ = '"';
        p = put(p, caption(dialogs[i]));
        *p++ = '"';
    }
    return p;
}

// The numbers of the bet table and those of them shown, each list in its brackets.
char* putBets(char* p, const SessionState& st)
{
    p = put(p, BetKey);
    *p++ = '[';
    p = putNumberList(p, ',', [&](Coup n) { return st.BetTable.test(n); });
    *p++ = ']';
    p = put(p, ShownKey);
    *p++ = '[';
    p = putNumberList(p, ',', [&](Coup n) { return st.BetSet.test(n); });
    *p++ = ']';
    return p;
}

// The coups of the permanence column and the texts of the displays, to the record's end.
char* putDisplays(char* p, const SessionState& st)
{
    p = put(p, HistoryKey);
    for (std::size_t k = 1; k <= HistoryShown; ++k) {
        if (k > 1) {
            *p++ = ',';
        }
        p = putNumber(p, st.DisplayHistory[k]);
    }
    // The display texts are numbers, "--" or the typed start balance.
    const Displays& d = st.Display;
    p = put(p, CoupDisplayKey);
    p = putJsonString(p, d.CoupDisplay.text());
    p = put(p, StartDisplayKey);
    p = putJsonString(p, d.StartBalanceDisplay);
    for (const KeyedDisplay& display : LastDisplays) {
        p = put(p, display.key);
        p = putJsonString(p, (d.*display.display).text());
    }
    return put(p, RecordEnd);
}

} // namespace

std::string JsonlWriter::objectStart(const std::string* variant, std::string_view file)
{
    std::string start;
    if (variant != nullptr) {
        start.append(VariantStart);
        appendJsonString(start, *variant);
        start.append(FileAfterVariantKey);
    } else {
        start.append(FileStart);
    }
    appendJsonString(start, file);
    return start;
}

JsonlWriter::JsonlWriter(const std::string* variant, std::string_view file)
    : recordStart_(objectStart(variant, file) + ",\"line\":")
{}

void JsonlWriter::record(const Record& record, OutputBuffer& out)
{
    const SessionState& st = *record.state;
    const Displays& d = st.Display;
    const std::string_view error = record.error.value_or(std::string_view{});
    char* p =
        out.room(FixedRoom + recordStart_.size() + jsonStringRoom(record.input.size()) + jsonStringRoom(error.size()) +
                 jsonStringRoom(d.StartBalanceDisplay.size()) + record.dialogs->size() * DialogRoom);
    p = put(p, recordStart_);
    p = putNumber(p, static_cast<std::int64_t>(record.line));
    if (record.session > 0) {
        p = put(p, SessionKey);
        p = putNumber(p, record.session);
    }
    p = put(p, InputKey);
    p = putJsonString(p, record.input);
    p = put(p, ErrorKey);
    p = record.error ? putJsonString(p, error) : put(p, NoError);
    p = put(p, DialogsKey);
    p = putDialogs(p, *record.dialogs);
    p = put(p, EndedKey);
    p = put(p, boolText(record.ended));
    for (const Figure& figure : Figures) {
        p = put(p, figure.key);
        p = putNumber(p, st.*figure.value);
    }
    p = putBets(p, st);
    p = put(p, VirtualKey);
    p = put(p, boolText(record.isVirtual));
    p = putDisplays(p, st);
    out.commit(p);
    out.flushIfFull();
}

} // namespace vantora::replay

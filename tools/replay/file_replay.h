// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "script/command.h"
#include "script/script_reader.h"
#include "script/session_runner.h"
#include "tools/replay/command_line.h"
#include "tools/replay/output_buffer.h"
#include "tools/replay/replay_port.h"
#include "tools/replay/report_writer.h"
#include "tools/replay/summary_writer.h"
#include "tools/replay/svg_plot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora::replay {

using script::ItemBlock;
using script::ScriptItem;

// The text a message of the integer conversion says it refused; none for any other message.
std::optional<std::string_view> refusedText(std::string_view message);

// Plays one file with one variant's options, block after block of its script items: a session as if the program had
// been started afresh for the file (the session start with the options' answer, or a journal's answers before its
// first other line, then the setup options), then line after line, one record per coup and per command, until the
// input ends, a bad command stops the file or a "Beenden" ends the program; with --sessions a new session then
// starts at the next item, and after the set number of coups. Keeps the states before the latest commands for a
// journal's :undo, as the window does. Hands each record to what the run makes of it (a report's lines, the summary's
// figures, the plot's curve) and notes what is to be reported on standard error. Knows nothing of the report formats.
// Aligned to a cache line, as are its figures and curve: the variants are played on several threads, and what one
// writes for every coup must not share a line with what another reads.
class alignas(64) FileReplay
{
public:
    // Something to report on standard error about an item of the block.
    struct Note
    {
        enum class Kind : std::uint8_t { FailedConversion, OutsideRange, BadCommand };
        std::uint32_t item;
        Kind kind;
        // The message; for OutsideRange the typed text; for a FailedConversion whose message is the conversion's
        // own, only the text it refused (framed): a table past its limits refuses a field at every coup, and the
        // refused text mostly fits a string without allocating, where the whole message does not.
        std::string text;
        bool framed = false;

        // A FailedConversion of the item with the message the port showed.
        static Note failedConversion(std::uint32_t item, std::string_view message);
        // The message as it was shown.
        std::string message() const;
        bool sameMessage(const Note& other) const
        {
            return kind == other.kind && framed == other.framed && text == other.text;
        }
    };

    // What playing a block gave: the records of the items played, in `records` (each item's ending at its
    // recordEnds entry), and the notes.
    struct Output
    {
        OutputBuffer* records = nullptr;
        std::vector<std::size_t> recordEnds;
        std::vector<Note> notes;
        std::size_t played = 0; // the items played, from the first
        // What each coup booked, when asked for; and the file's coups that no :undo can reach any more.
        std::vector<Booking> bookings;
        std::int64_t settledCoups = 0;
    };

    // Any of `writer`, `figures` and `curve` may be absent.
    FileReplay(const SessionOptions& options, std::unique_ptr<RecordWriter> writer,
               std::unique_ptr<SummaryFigures> figures, std::unique_ptr<PlotCurve> curve);
    FileReplay(const FileReplay&) = delete;
    FileReplay& operator=(const FileReplay&) = delete;

    void play(const ItemBlock& block, Output& out);
    // The output of every block from now on has what each coup booked, to be compared with another variant's.
    void bookEachCoup() { booking_ = true; }
    // Something to report about a line when the file has ended.
    struct LateNote
    {
        std::size_t line;
        Note::Kind kind;
        std::string text;
        bool operator==(const LateNote&) const = default;
    };
    // The file has ended: closes the last session, writing what a report of sessions has of it to `records`.
    // Returns what is to be reported: a journal's answer to a session start that only the end of the file began
    // which failed, and answers that no line after them took.
    std::vector<LateNote> finish(OutputBuffer* records);

    // No more items are played: the program ended, or a bad command stopped the file.
    bool stopped() const { return stopped_; }
    // 0, 1 when a typed value failed the conversion, 2 for a bad command.
    int status() const { return status_; }

    std::unique_ptr<SummaryFigures> takeFigures() { return std::move(figures_); }
    std::unique_ptr<PlotCurve> takeCurve() { return std::move(curve_); }

    // The session start and the setup options on a new session of the runner, whose typing is the port. Calls
    // onError(option, message) for each typed value that failed the conversion.
    static void prepare(script::SessionRunner& runner, ReplayPort& port, const SessionOptions& options,
                        const std::function<void(std::string_view, std::string_view)>& onError);
    // A policy command sets how the port answers the dialogs of the spin cycle; false for any other command.
    static bool follow(const script::Command& command, ReplayPort& port);
    // The message for a command line that could not be read.
    static std::string messageOf(const script::CommandError& error, std::string_view line);

private:
    // Begins a session at item `item` of the block whose output is `out`, if any.
    void beginSession(Output* out, std::uint32_t item);
    void endSession(SessionEnd end, OutputBuffer* records);
    // Plays one item of a block: false when the file stops at it. `keep`: an :undo can reach the state before it.
    bool playItem(const ScriptItem& item, std::uint32_t index, bool keep, Record& record, Output& out);
    // What playing a command item came to: a :coup, to be entered as a coup of the file's text is; a command whose
    // record is to be ended, its state kept or not; an item set aside with no record (a skipped command, an :answer);
    // or the file stopped.
    enum class ItemPlay : std::uint8_t { Coup, Command, KeptCommand, Aside, Stopped };
    // Reads and plays the command of a command item, all but a coup's entry and the end of the record. Apart from
    // playItem(), so that a coup of the file's text, which reads no command, does not pay for the registers and the
    // stack that commands take.
    [[gnu::noinline]] ItemPlay playCommand(const ScriptItem& item, std::uint32_t index, bool keep, Record& record,
                                           Output& out);
    // Begins the session if none is in play, then the item's record.
    void beginRecord(const ScriptItem& item, std::uint32_t index, Record& record, Output& out);
    void enterCoup(const ScriptItem& item, std::uint32_t index, bool keep, Record& record, Output& out);
    // Hands the record on and ends the session where the item ended it; false when the file stops at the item.
    bool endRecord(const ScriptItem& item, std::uint32_t index, bool kept, Record& record, Output& out);
    void endSessionAfter(const ScriptItem& item, const Record& record, Output& out);
    static void noteEnd(Output& out);
    // A command that cannot be played: reported, and the file stops.
    void stop(Output& out, std::uint32_t item, std::size_t line, std::string message);
    // The figures go with the runner's take-back, the file's coups, the summary's and the session row's: kept where
    // it keeps a state and given back with the state an :undo restores, so that they describe the session as it
    // stands. `fileCoups` is the file's coups before the item.
    void keepFigures(std::int64_t fileCoups);
    void takeBackFigures();

    const SessionOptions& options_;
    std::unique_ptr<RecordWriter> writer_;
    std::unique_ptr<SummaryFigures> figures_;
    std::unique_ptr<PlotCurve> curve_;
    // A ring of as many as the runner keeps states, the file's coups and the summary's figures; the newest before
    // keptNext_.
    std::vector<std::int64_t> keptCoups_;
    std::vector<SummaryFigures> keptFigures_;
    std::size_t keptNext_ = 0;
    std::size_t keptCount_ = 0;

    ReplayPort port_;
    std::optional<Session> session_;
    script::SessionRunner runner_;
    bool started_ = false; // the file's first session has started
    std::int64_t fileCoups_ = 0;
    std::int64_t sessionNumber_ = 0;
    std::size_t answerLine_ = 0; // of the last :answer
    bool stopped_ = false;
    bool booking_ = false;
    std::vector<Booking> bookings_; // of the block in play
    int status_ = 0;
    // The message of the last failed conversion and its note, made anew only when the message changes: a table past
    // its limits refuses the same text at every coup.
    std::string refusal_;
    Note refusalNote_ = Note::failedConversion(0, "");
    FileOutcome outcome_;
    script::CommandError error_;
    std::optional<script::Command> command_; // of the item in play
};

} // namespace vantora::replay

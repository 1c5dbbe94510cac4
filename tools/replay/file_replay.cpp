// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/file_replay.h"

#include "engine/integer_text.h"
#include "tools/replay/text_escape.h"
#include "tools/replay/translation.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vantora::replay {

FileReplay::FileReplay(const SessionOptions& options, std::unique_ptr<RecordWriter> writer,
                       std::unique_ptr<SummaryFigures> figures, std::unique_ptr<PlotCurve> curve)
    : options_(options), writer_(std::move(writer)), figures_(std::move(figures)), curve_(std::move(curve))
{
    runner_.setTyping(&port_);
    keptCoups_.resize(runner_.kept().depth());
    if (figures_) {
        keptFigures_.resize(runner_.kept().depth());
    }
}

namespace {

// The message of the integer conversion around an empty text: the refused text stands after its first character.
const std::string& conversionFrame()
{
    static const std::string frame = notAnIntegerMessage("");
    return frame;
}

} // namespace

std::optional<std::string_view> refusedText(std::string_view message)
{
    const std::string& frame = conversionFrame();
    const std::string_view before = std::string_view(frame).substr(0, 1);
    const std::string_view after = std::string_view(frame).substr(1);
    if (message.size() >= frame.size() && message.starts_with(before) && message.ends_with(after)) {
        return message.substr(1, message.size() - frame.size());
    }
    return std::nullopt;
}

FileReplay::Note FileReplay::Note::failedConversion(std::uint32_t item, std::string_view message)
{
    if (const std::optional<std::string_view> refused = refusedText(message)) {
        return {item, Kind::FailedConversion, std::string(*refused), true};
    }
    return {item, Kind::FailedConversion, std::string(message), false};
}

std::string FileReplay::Note::message() const
{
    if (!framed) {
        return text;
    }
    const std::string& frame = conversionFrame();
    std::string message = frame.substr(0, 1);
    message += text;
    message.append(frame, 1);
    return message;
}

void FileReplay::prepare(script::SessionRunner& runner, ReplayPort& port, const SessionOptions& options,
                         const std::function<void(std::string_view, std::string_view)>& onError)
{
    auto reportErrors = [&](std::string_view option) {
        for (std::size_t i = 0; i < port.errorCount(); ++i) {
            onError(option, port.error(i));
        }
    };
    port.beginRecord();
    // A journal's own answer to the session start, waiting first in line, comes before the option's; answers for
    // other dialogs wait for the lines they stand before.
    if (options.playStartClose) {
        port.closeNext(Dialog::FiktiverVerlust);
    } else {
        port.typeNext(Dialog::FiktiverVerlust, options.playStartText);
    }
    runner.startSession();
    port.forgetTyped();
    reportErrors("--play-start");
    // The setup options act before the first line: their dialogs take none of the journal's answers, which belong
    // to the lines after them.
    script::DialogAnswers waiting = std::move(port.answers);
    port.answers = script::DialogAnswers();
    for (const SetupOption& option : options.setup) {
        port.beginRecord();
        if (!follow(option.command, port)) {
            runner.run(option.command, false);
        }
        reportErrors(option.name);
    }
    port.answers = std::move(waiting);
    port.beginRecord();
}

bool FileReplay::follow(const script::Command& command, ReplayPort& port)
{
    switch (command.kind()) {
    case script::Command::Kind::OnWinGoal:
        port.onWinGoal = command.limitPolicy();
        return true;
    case script::Command::Kind::OnLossLimit:
        port.onLossLimit = command.limitPolicy();
        return true;
    case script::Command::Kind::OnWin:
        port.onWin = command.winPolicy();
        return true;
    default:
        return false;
    }
}

namespace {

// What the script language says is wrong with a quoted text of a command, for the catalog.
[[maybe_unused]] constexpr std::array MalformedTexts{
    N_("a text without its closing quote"),
    N_("an unknown escape in a text"),
    N_("a text not followed by a blank"),
};

} // namespace

std::string FileReplay::messageOf(const script::CommandError& error, std::string_view line)
{
    using Kind = script::Command::Kind;
    switch (error.kind) {
    case script::CommandError::Kind::UnknownCommand:
        return format(tr("unknown command %s"), {quotedEcho(error.word)});
    case script::CommandError::Kind::MissingText:
        return format(tr("%s needs the text to type: %s TEXT"), {quotedEcho(error.word), error.word});
    case script::CommandError::Kind::Malformed:
        // The line echoed as every message echoes what the user gave, its control characters escaped.
        return error.detail.empty()
                   ? format(tr("malformed command %s; use %s"), {quotedEcho(line), error.usage})
                   : format(tr("malformed command %s: %s"), {quotedEcho(line), tr(std::string(error.detail).c_str())});
    case script::CommandError::Kind::WrongArguments:
        break;
    }
    std::string_view usage;
    switch (error.command) {
    case Kind::Reset:
        usage = ":reset";
        break;
    case Kind::Hub:
        usage = ":hub MAXLOSS GOAL";
        break;
    case Kind::Games:
        usage = tr(":games none or a comma list of seven, sleeper, favourite");
        break;
    case Kind::OnWinGoal:
        usage = ":on-win-goal end|continue|close";
        break;
    case Kind::OnLossLimit:
        usage = ":on-loss-limit end|continue|close";
        break;
    default:
        usage = ":on-win confirm|close";
        break;
    }
    return format(tr("malformed command %s; use %s"), {quotedEcho(line), usage});
}

void FileReplay::beginSession(Output* out, std::uint32_t item)
{
    started_ = true;
    // Afresh, as the program starts, but with a journal's answers to the start that came before.
    script::DialogAnswers answers = std::move(port_.answers);
    port_ = ReplayPort();
    port_.answers = std::move(answers);
    session_.emplace(port_);
    runner_.attach(*session_);
    keptCount_ = 0;
    // The options' values were checked before anything was played: what fails here is a journal's answer to the
    // session start, reported at the line where the session starts.
    std::int64_t failedFields = 0;
    prepare(runner_, port_, options_, [&](std::string_view, std::string_view message) {
        status_ = std::max(status_, 1);
        ++failedFields;
        if (out != nullptr) {
            out->notes.push_back(Note::failedConversion(item, message));
        }
    });
    ++sessionNumber_;
    if (writer_) {
        writer_->beginSession(session_->state);
    }
    if (figures_) {
        figures_->beginSession(session_->state);
        figures_->failedFields += failedFields;
    }
    if (curve_) {
        curve_->beginSession(fileCoups_, session_->state);
    }
}

void FileReplay::keepFigures(std::int64_t fileCoups)
{
    const std::size_t depth = keptCoups_.size();
    keptCoups_[keptNext_] = fileCoups;
    if (figures_) {
        figures_->keepIn(keptFigures_[keptNext_]);
    }
    if (writer_) {
        writer_->keep(depth);
    }
    if (curve_) {
        curve_->keep(depth);
    }
    keptNext_ = (keptNext_ + 1) % depth;
    keptCount_ = std::min(keptCount_ + 1, depth);
}

void FileReplay::takeBackFigures()
{
    if (keptCount_ == 0) {
        return;
    }
    keptNext_ = (keptNext_ + keptCoups_.size() - 1) % keptCoups_.size();
    --keptCount_;
    fileCoups_ = keptCoups_[keptNext_];
    if (figures_) {
        figures_->takeBackTo(keptFigures_[keptNext_]);
    }
    if (writer_) {
        writer_->takeBack();
    }
    if (curve_) {
        curve_->takeBack();
    }
}

void FileReplay::endSession(SessionEnd end, OutputBuffer* records)
{
    if (writer_ && records != nullptr) {
        writer_->endSession(session_->state, end, *records);
    }
    if (figures_) {
        figures_->endSession(session_->state);
    }
    if (curve_ && options_.sessions) {
        curve_->endSession(session_->state.Balance - session_->state.StartBalance);
    }
    session_.reset();
}

std::vector<FileReplay::LateNote> FileReplay::finish(OutputBuffer* records)
{
    std::vector<LateNote> notes;
    // A file without a line to play still had its session start, with the answers a journal gave it.
    if (!started_) {
        Output out;
        beginSession(&out, 0);
        for (const Note& note : out.notes) {
            notes.push_back({answerLine_, note.kind, note.message()});
        }
    }
    if (!stopped_ && !port_.answers.empty()) {
        // As after a line whose dialogs took none of them: the file stops, here at its end.
        port_.answers.clear();
        notes.push_back({answerLine_, Note::Kind::BadCommand, tr("an answer that no line after it took")});
        status_ = 2;
        outcome_.stoppedLine = answerLine_;
        stopped_ = true;
    }
    if (session_) {
        endSession(stopped_ && !outcome_.endedLine ? SessionEnd::Stopped : SessionEnd::EndOfFile, records);
    }
    if (figures_) {
        figures_->endFile(outcome_);
    }
    return notes;
}

namespace {

// The items of a block whose states an :undo can still reach. Keeping a state copies the whole of it, which costs
// more than the spin cycle, so a permanence keeps only these: the items before the block's last :undo, and those from
// where the block's last `depth` coups begin, which an :undo of a later block may reach. Any other item is buried
// under `depth` coups before an :undo comes, and the ring holds no more than that.
struct UndoReach
{
    std::size_t before = 0;
    std::size_t from = 0;

    bool covers(std::size_t item) const { return item < before || item >= from; }
};

UndoReach undoReach(const ItemBlock& block, std::size_t depth)
{
    UndoReach reach{0, block.size()};
    if (block.onlyCoups()) {
        // No :undo: the last `depth` items are the coups to keep.
        reach.from = block.size() > depth ? block.size() - depth : 0;
        return reach;
    }
    std::size_t coups = 0;
    for (std::size_t i = block.size(); i-- > 0;) {
        const ScriptItem item = block[i];
        if (item.kind == ScriptItem::Kind::Coup) {
            if (coups < depth) {
                ++coups;
                reach.from = i;
            }
        } else if (item.text.starts_with(":undo")) {
            reach.before = i;
            break;
        }
    }
    if (coups < depth) {
        reach.from = 0;
    }
    return reach;
}

} // namespace

void FileReplay::stop(Output& out, std::uint32_t item, std::size_t line, std::string message)
{
    out.notes.push_back({item, Note::Kind::BadCommand, std::move(message)});
    status_ = 2;
    outcome_.stoppedLine = line;
    stopped_ = true;
    // The session's row belongs to the item that stopped it, among the records of the other variants' items.
    if (session_) {
        endSession(SessionEnd::Stopped, out.records);
        if (out.records != nullptr) {
            out.recordEnds.back() = out.records->text().size();
        }
    }
}

void FileReplay::play(const ItemBlock& block, Output& out)
{
    out.recordEnds.clear();
    out.notes.clear();
    // Counted here and written once at the end: the outputs of several variants lie side by side in memory, and
    // writing each item's count there would make the threads that play them fight over the same cache lines.
    std::size_t played = 0;
    Record record;
    record.session = options_.sessions ? sessionNumber_ : 0;
    const UndoReach reach = undoReach(block, runner_.kept().depth());
    for (std::size_t i = 0; i < block.size() && !stopped_; ++i) {
        ++played;
        // A command that can be taken back keeps the state it found where an :undo can reach it.
        if (!playItem(block[i], static_cast<std::uint32_t>(i), reach.covers(i), record, out)) {
            break;
        }
    }
    out.played = played;
    // Handed over once, as the count is.
    out.bookings.swap(bookings_);
    bookings_.clear();
    out.settledCoups =
        stopped_ ? std::numeric_limits<std::int64_t>::max() : fileCoups_ - static_cast<std::int64_t>(keptCoups_.size());
}

void FileReplay::noteEnd(Output& out)
{
    // Every item has its end in the records, an empty one when it makes none.
    if (out.records != nullptr) {
        out.recordEnds.push_back(out.records->text().size());
    }
}

bool FileReplay::playItem(const ScriptItem& item, std::uint32_t index, bool keep, Record& record, Output& out)
{
    command_.reset();
    const ItemPlay play =
        item.kind == ScriptItem::Kind::Command ? playCommand(item, index, keep, record, out) : ItemPlay::Coup;
    if (play == ItemPlay::Aside || play == ItemPlay::Stopped) {
        return play == ItemPlay::Aside;
    }
    bool kept = play == ItemPlay::KeptCommand; // the runner kept the state before this item
    if (play == ItemPlay::Coup) {
        beginRecord(item, index, record, out);
        kept = keep;
        enterCoup(item, index, keep, record, out);
    }
    return endRecord(item, index, kept, record, out);
}

FileReplay::ItemPlay FileReplay::playCommand(const ScriptItem& item, std::uint32_t index, bool keep, Record& record,
                                             Output& out)
{
    using Kind = script::Command::Kind;
    command_ = script::Command::parse(item.text, error_);
    if (!command_) {
        noteEnd(out);
        stop(out, index, item.line, messageOf(error_, item.text));
        return ItemPlay::Stopped;
    }
    const Kind kind = command_->kind();
    if (kind == Kind::Coup) {
        return ItemPlay::Coup;
    }
    if (options_.coupsOnly && kind != Kind::Undo) {
        // Skipped; a command that could be taken back still takes its place, so that an :undo after it takes back
        // nothing that was played.
        if (command_->canBeTakenBack()) {
            if (!session_) {
                beginSession(&out, index);
                record.session = options_.sessions ? sessionNumber_ : 0;
            }
            if (keep) {
                runner_.keepState();
                keepFigures(fileCoups_);
            }
        }
        noteEnd(out);
        return ItemPlay::Aside;
    }
    if (kind == Kind::Answer) {
        // For the dialogs of the next command, or of the session start when it is still to come.
        port_.answers.push(command_->press());
        answerLine_ = item.line;
        noteEnd(out);
        return ItemPlay::Aside;
    }
    beginRecord(item, index, record, out);
    record.kind = Record::Kind::Command;
    if (kind == Kind::Undo) {
        if (!runner_.run(*command_)) {
            noteEnd(out);
            stop(out, index, item.line, tr("nothing to take back"));
            return ItemPlay::Stopped;
        }
        takeBackFigures();
        if (booking_) {
            bookings_.push_back(Booking::takeBack(fileCoups_));
        }
        return ItemPlay::Command;
    }
    if (follow(*command_, port_)) {
        return ItemPlay::Command;
    }
    const bool keepIt = keep || kind == Kind::Open;
    runner_.run(*command_, keepIt);
    return keepIt && command_->canBeTakenBack() ? ItemPlay::KeptCommand : ItemPlay::Command;
}

void FileReplay::beginRecord(const ScriptItem& item, std::uint32_t index, Record& record, Output& out)
{
    if (!session_) {
        beginSession(&out, index);
        // Set when a session begins rather than for every record: the spin cycle is short.
        record.session = options_.sessions ? sessionNumber_ : 0;
    }
    port_.beginRecord();
    // Every field set anew: filling a fresh record with zeros first costs more than the rest of it.
    record.line = item.line;
    record.input = item.text;
    record.error.reset();
    record.dialogs = &port_.opened();
    record.isVirtual = false;
    record.settledStake = 0;
    record.settledVirtual = false;
    record.outsideRange = false;
    record.failedValues = 0;
    record.state = &session_->state;
}

void FileReplay::enterCoup(const ScriptItem& item, std::uint32_t index, bool keep, Record& record, Output& out)
{
    const SessionState& state = session_->state;
    // What the input takes of the text, as the window's input would.
    const std::string_view typed = typedText(command_ ? std::string_view(command_->text()) : item.text);
    if (!command_) {
        record.input = typed;
    }
    runner_.enterCoup(typed, keep);
    ++fileCoups_;
    if (state.EntryFailed) {
        record.kind = Record::Kind::FailedCoup;
        return;
    }
    record.kind = Record::Kind::Coup;
    record.settledStake = state.SettledStake;
    record.settledVirtual = state.SettledBetHidden;
    record.isVirtual = state.BetHidden;
    // Step 18 wrote the coup entered to position 0 of the histories.
    record.outsideRange = !isNumber(state.SevenHistory[0]);
    if (record.outsideRange) {
        out.notes.push_back({index, Note::Kind::OutsideRange, std::string(typed)});
    }
}

bool FileReplay::endRecord(const ScriptItem& item, std::uint32_t index, bool kept, Record& record, Output& out)
{
    record.fileCoup = fileCoups_;
    const ReplayPort::LimitDialogs& limits = port_.limitDialogs();
    record.winGoalOpened = limits.winGoal;
    record.lossLimitOpened = limits.lossLimit;
    record.lastLimitDialog = limits.last;
    if (port_.errorCount() > 0) {
        record.error = port_.error(0);
        record.failedValues = static_cast<std::uint32_t>(port_.errorCount());
        for (std::size_t k = 0; k < port_.errorCount(); ++k) {
            const std::string& message = port_.error(k);
            if (message != refusal_) {
                refusalNote_ = Note::failedConversion(0, message);
                refusal_ = message;
            }
            out.notes.push_back(refusalNote_);
            out.notes.back().item = index;
        }
        status_ = std::max(status_, 1);
    }
    record.ended = session_->ended();
    // The figures as they were before the item, unless it ended the program, which is never taken back.
    if (kept && !record.ended) {
        keepFigures(record.kind == Record::Kind::Command ? fileCoups_ : fileCoups_ - 1);
    }
    if (writer_) {
        writer_->record(record, *out.records);
    }
    if (figures_) {
        figures_->record(record);
    }
    const SessionState& state = session_->state;
    if (booking_ && record.kind == Record::Kind::Coup && (record.settledStake != 0 || state.CoupWin != 0)) {
        bookings_.push_back({fileCoups_, static_cast<std::int32_t>(state.CoupWin - record.settledStake),
                             static_cast<std::int32_t>(record.settledStake)});
    }
    if (curve_) {
        curve_->record(record);
    }
    noteEnd(out);
    if (!port_.answers.empty()) {
        port_.answers.clear();
        stop(out, index, item.line, tr("an answer that no dialog of this line took"));
        return false;
    }
    endSessionAfter(item, record, out);
    return true;
}

void FileReplay::endSessionAfter(const ScriptItem& item, const Record& record, Output& out)
{
    std::optional<SessionEnd> end;
    if (record.ended) {
        // The limit dialog whose "Beenden" ended it, if one opened.
        end = record.lastLimitDialog == Dialog::BeendenMitGewinn    ? SessionEnd::WinGoal
              : record.lastLimitDialog == Dialog::Verlustbegrenzung ? SessionEnd::LossLimit
                                                                    : SessionEnd::Beenden;
        if (!options_.sessions) {
            outcome_.endedLine = item.line;
            stopped_ = true;
        }
    } else if (options_.sessionCoups > 0 && record.kind != Record::Kind::Command &&
               session_->state.CoupCount >= options_.sessionCoups) {
        end = SessionEnd::SessionCoups;
    }
    if (end) {
        endSession(*end, out.records);
        // A session's row, written once the item's end is noted, belongs to the item that ended the session.
        if (out.records != nullptr) {
            out.recordEnds.back() = out.records->text().size();
        }
    }
}

} // namespace vantora::replay

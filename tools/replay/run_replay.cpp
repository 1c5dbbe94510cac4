// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/run_replay.h"

#include "tools/replay/command_line.h"
#include "tools/replay/console.h"
#include "tools/replay/csv_writer.h"
#include "tools/replay/file_replay.h"
#include "tools/replay/input_file.h"
#include "tools/replay/jsonl_writer.h"
#include "tools/replay/output_buffer.h"
#include "tools/replay/random_table.h"
#include "tools/replay/session_writer.h"
#include "tools/replay/summary_writer.h"
#include "tools/replay/svg_plot.h"
#include "tools/replay/text_escape.h"
#include "tools/replay/translation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <set>
#include <thread>
#include <unordered_map>

#ifndef _WIN32
#include <sched.h>
#endif

namespace vantora::replay {

using script::ScriptReader;

namespace {

constexpr std::string_view Program = "vantora-replay";
// Messages of one kind about one file beyond this many are only counted.
constexpr std::int64_t MessagesPerKind = 10;
constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

// The processors the run may use: those the process is bound to (taskset, a container's share), else the machine's.
unsigned processorsAtHand()
{
#ifndef _WIN32
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    return std::max(1U, std::thread::hardware_concurrency());
}

std::string programMessage(std::string_view message)
{
    std::string line(Program);
    line += ": ";
    line += message;
    line += '\n';
    return line;
}

std::string usageError(std::string_view message)
{
    return programMessage(message) + tr("Try 'vantora-replay --help' for more.") + "\n";
}

std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : tr("unknown error");
}

// A file's name as the messages show it: as the user wrote it, with what a terminal must not see escaped. On
// Windows the backslash separates folders, and no file name holds one: there it stays as written.
std::string shownPath(std::string_view path)
{
#ifdef _WIN32
    std::string shown;
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find('\\', start);
        appendEchoed(shown, path.substr(start, end - start), Unlimited);
        if (end == std::string_view::npos) {
            return shown;
        }
        shown += '\\';
        start = end + 1;
    }
#else
    return echoed(path, Unlimited);
#endif
}

// The conversion error as the program shows it, with the text it echoes escaped and cut like any echoed input.
std::string shortenedConversionError(std::string_view message)
{
    if (const std::optional<std::string_view> refused = refusedText(message)) {
        std::string shortened(message.substr(0, 1));
        appendEchoed(shortened, *refused);
        shortened += message.substr(1 + refused->size());
        return shortened;
    }
    return echoed(message, Unlimited);
}

// A journal's coup, ":coup" and its text.
bool isJournalCoup(std::string_view command)
{
    return command.starts_with(":coup") && (command.size() == 5 || command[5] == ' ' || command[5] == '\t');
}

bool holdsACoup(const ItemBlock& block)
{
    for (std::size_t i = 0; i < block.size(); ++i) {
        const ScriptItem item = block[i];
        if (item.kind == ScriptItem::Kind::Coup || isJournalCoup(item.text)) {
            return true;
        }
    }
    return false;
}

// The names that stand for the files where a file names a column, a row or a panel: each file's name without its
// folders, with as many of its folders as make it unique, and a number after one given twice.
#ifdef _WIN32
// Windows takes either slash between folders.
constexpr std::string_view FolderSeparators = "/\\";
constexpr std::string_view FolderJoint = "\\";
#else
constexpr std::string_view FolderSeparators = "/";
constexpr std::string_view FolderJoint = "/";
#endif

// A path's folders and name.
std::vector<std::string> pathPieces(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of(FolderSeparators, start), path.size());
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    if (parts.empty()) {
        parts.push_back(path);
    }
    return parts;
}

// The labels as UTF-8, each given twice or more with its number among them: "t.txt (2)".
std::vector<std::string> numberedLabels(const std::vector<std::string>& labels)
{
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> seen; // how often in all, and so far
    for (const std::string& label : labels) {
        ++seen[label].first;
    }
    std::vector<std::string> unique;
    unique.reserve(labels.size());
    for (const std::string& label : labels) {
        std::string shown;
        appendValidUtf8(shown, label);
        auto& [all, before] = seen[label];
        if (all > 1) {
            shown += " (" + std::to_string(++before) + ")";
        }
        unique.push_back(std::move(shown));
    }
    return unique;
}

std::vector<std::string> shortLabels(const std::vector<std::string>& files)
{
    std::vector<std::vector<std::string>> parts;
    std::vector<std::size_t> taken(files.size(), 1); // the pieces taken from the end
    parts.reserve(files.size());
    for (const std::string& file : files) {
        parts.push_back(pathPieces(file));
    }
    const auto label = [&](std::size_t k) {
        std::string text;
        for (std::size_t p = parts[k].size() - taken[k]; p < parts[k].size(); ++p) {
            text += text.empty() ? std::string_view() : FolderJoint;
            text += parts[k][p];
        }
        return text;
    };
    std::vector<std::string> labels(files.size());
    for (bool longer = true; longer;) {
        longer = false;
        // Per label, the first file that has it and whether another file of other folders has it too.
        std::unordered_map<std::string, std::pair<std::size_t, bool>> holders;
        for (std::size_t k = 0; k < files.size(); ++k) {
            labels[k] = label(k);
            const auto [holder, first] = holders.try_emplace(labels[k], k, false);
            holder->second.second = holder->second.second || (!first && parts[holder->second.first] != parts[k]);
        }
        for (std::size_t k = 0; k < files.size(); ++k) {
            // Another file ends the same way: more of both tell them apart.
            if (holders[labels[k]].second && taken[k] < parts[k].size()) {
                ++taken[k];
                longer = true;
            }
        }
    }
    // The same file given twice.
    return numberedLabels(labels);
}

// The messages on standard error about one file, in the order of its lines: the first ten of each kind, then how
// many more there were, counted apart for what every variant met and for what each met alone (those name their
// variant). Held until the files before it are done, so that they come in the files' order; they stay few.
class FileMessages
{
public:
    explicit FileMessages(std::string_view file) : file_(shownPath(file)), counts_(1) {}

    // The variants whose messages name them, in their order.
    void nameVariants(const std::vector<Variant>& variants)
    {
        prefixes_.clear();
        for (const Variant& variant : variants) {
            prefixes_.push_back(format(tr("variant %s: "), {quotedEcho(variant.name)}));
        }
        counts_.assign(variants.size() + 1, {});
    }

    // A message of every variant that played the line, or (with `variant`) of that one alone. `message()` gives its
    // text, asked only for the messages that are told rather than counted: a long table may fail a value at every
    // coup.
    template <typename Message>
    void atLine(std::size_t line, FileReplay::Note::Kind kind, const Message& message,
                std::optional<std::size_t> variant = std::nullopt)
    {
        if (++counts_[owner(variant)][static_cast<std::size_t>(kind)] > MessagesPerKind) {
            return;
        }
        text_ += file_;
        text_ += ':';
        appendNumber(text_, static_cast<std::int64_t>(line));
        text_ += ": ";
        if (variant) {
            text_ += prefixes_[*variant];
        }
        text_ += message();
        text_ += '\n';
    }
    void program(std::string_view message) { text_ += programMessage(message); }

    // How many were left out, once the file is done.
    void countLeftOut()
    {
        for (std::size_t o = 0; o < counts_.size(); ++o) {
            const std::string_view prefix = o == 0 ? std::string_view() : std::string_view(prefixes_[o - 1]);
            const auto more = [&](FileReplay::Note::Kind kind) {
                return counts_[o][static_cast<std::size_t>(kind)] - MessagesPerKind;
            };
            const auto line = [&](std::int64_t count, const char* text) {
                if (count > 0) {
                    text_ += file_;
                    text_ += ": ";
                    text_ += prefix;
                    text_ += format(text, {std::to_string(count)});
                    text_ += '\n';
                }
            };
            const std::int64_t failed = more(FileReplay::Note::Kind::FailedConversion);
            line(failed, trn("%s more value that failed the integer conversion",
                             "%s more values that failed the integer conversion", static_cast<unsigned long>(failed)));
            const std::int64_t outside = more(FileReplay::Note::Kind::OutsideRange);
            line(outside,
                 trn("%s more coup outside 0–36", "%s more coups outside 0–36", static_cast<unsigned long>(outside)));
        }
    }

    bool empty() const { return text_.empty(); }
    // Hands out what has gathered.
    void moveTo(OutputBuffer& errors)
    {
        errors.append(text_);
        text_.clear();
    }

private:
    std::size_t owner(std::optional<std::size_t> variant) const { return variant ? *variant + 1 : 0; }

    std::string file_;
    std::vector<std::string> prefixes_;
    // Per owner (every variant, then each variant alone), per kind.
    std::vector<std::array<std::int64_t, 3>> counts_;
    std::string text_;
};

// One file of the run: read once, block after block into a ring, and played by every variant at its own pace; a
// block's records and messages are merged once every variant has played it, and its place is then read anew.
struct FilePlay
{
    // Places for blocks: several variants drift apart, each on its thread, and the one ahead waits for a place only
    // when it is this far ahead; one variant needs no more than a block being read beside the one it plays.
    static constexpr std::size_t RingSize = 16;
    static constexpr std::size_t OneVariantsRing = 4;

    FilePlay(std::string path, std::size_t position) : name(std::move(path)), index(position), messages(name) {}

    // The ring's place of block k.
    std::size_t slot(std::size_t k) const { return k % ringSize; }

    // Some variant plays on. A variant's own flags are read only while no thread plays it.
    bool playing() const
    {
        for (std::size_t v = 0; v < lanes.size(); ++v) {
            if (busy[v] || !lanes[v]->stopped()) {
                return true;
            }
        }
        return false;
    }
    // Every variant has played block k, or stopped before it.
    bool playedByAll(std::size_t k) const
    {
        for (std::size_t v = 0; v < lanes.size(); ++v) {
            if (played[v] <= k && (busy[v] || !lanes[v]->stopped())) {
                return false;
            }
        }
        return true;
    }
    // Variant v plays the next block of a random table once it is drawn, and may draw it.
    bool drawsNext(std::size_t v) const
    {
        return random && !drawing && !inputEnded && played[v] == read && read - merged < ringSize;
    }
    bool idle() const
    {
        return std::none_of(busy.begin(), busy.end(), [](bool b) { return b; });
    }

    std::string name;
    std::size_t index; // among the files of the run
    InputFile file;
    std::optional<std::istream> fileStream; // on `file`, when the file was opened
    std::istream* in = nullptr;
    std::optional<ScriptReader> reader;
    std::unique_ptr<RandomTable> random;            // instead of the reader
    std::vector<std::unique_ptr<FileReplay>> lanes; // one per variant
    // Each on cache lines of its own: one thread fills a block item after item while others play the one before.
    struct alignas(64) RingBlock
    {
        ItemBlock items;
    };
    struct Ring
    {
        std::array<RingBlock, RingSize> blocks;
        // Per place, what each variant's play of its block gave; the records in memory when several variants play,
        // straight into the report when one does.
        std::array<std::vector<FileReplay::Output>, RingSize> outputs;
        std::array<std::vector<std::unique_ptr<OutputBuffer>>, RingSize> records;
    };
    // Apart, so that a table played whole frees it while it waits to be handed out.
    std::unique_ptr<Ring> ring = std::make_unique<Ring>();
    std::size_t ringSize = RingSize; // the places in use
    std::size_t read = 0;            // blocks read
    std::size_t merged = 0;          // blocks merged
    std::vector<std::size_t> played; // per variant, blocks played
    std::vector<bool> busy;          // per variant, a thread plays it
    bool holdsACoup = false;         // some item read is a coup
    std::int64_t coupsMerged = 0;    // for the progress line
    bool inputEnded = false;
    bool drawing = false;     // a thread draws the next block of the random table
    bool cut = false;         // Ctrl-C ended the input before its end
    std::size_t lastLine = 0; // of the last item merged
    std::uintmax_t size = 0;  // in bytes, when known: for the time left
    FileMessages messages;
    std::optional<Pairing> pairing;                       // when the variants are compared
    std::vector<std::unique_ptr<SummaryFigures>> figures; // per variant, once the file is played
    std::vector<std::unique_ptr<PlotCurve>> curves;       // per variant, once the file is played
    int status = 0;
    bool done = false;
    // One thread plays the table whole (Run::playTables); the others leave every other member alone meanwhile.
    bool alone = false;
};

// What a variant made of each file for the plot, in the files' order; nothing for a file that could not be read.
struct Results
{
    std::vector<std::unique_ptr<PlotCurve>> curves;
};

class Run
{
public:
    Run(const CommandLine& options, std::uint64_t seed, std::istream& in, OutputBuffer& report, OutputBuffer& errors)
        : options_(options), seed_(seed), in_(in), report_(report), errors_(errors), results_(options.variants.size())
    {}

    int play();
    // Ctrl-C stopped the run: where, as "FILE:N", if it cut a file short.
    bool interrupted() const { return interrupted_; }
    std::optional<std::string> interruptedAt() const { return interruptedAt_; }
    void writeReports();
    // The picture of every curve: file after file, each with its variants in their order.
    std::string plot() const;

private:
    bool writesRecords() const
    {
        return options_.format != ReportFormat::Summary && options_.format != ReportFormat::SummaryCsv;
    }
    // Opens the file and sets up its variants' plays.
    void open(FilePlay& f);
    // What plays the file with variant v.
    std::unique_ptr<FileReplay> lane(std::size_t v, const std::string& path, std::size_t index) const;
    // What the file is read from: its own, or standard input's when that is one (the program's is; a test's may not
    // be).
    const InputFile& inputOf(const FilePlay& f) const
    {
        static const InputFile none;
        const auto* standard = dynamic_cast<const InputFile*>(in_.rdbuf());
        return f.fileStream ? f.file : (f.in == &in_ && standard != nullptr ? *standard : none);
    }
    void mergeRecords(FilePlay& f, std::size_t slot);
    void mergeNotes(FilePlay& f, std::size_t slot);
    void mergeBookings(FilePlay& f, std::size_t slot);
    // Ends the variants' plays once every block is merged; touches nothing but the file.
    void finish(FilePlay& f);
    // The plot's curves of a file that is finished, kept by the file's place.
    void keepCurves(FilePlay& f);
    void showProgress();
    // The progress line on a terminal, anew when it is due; and taken away again before other text.
    void showProgressLine();
    void clearProgressLine();
    // The figures of a file that is done, in the files' order: its rows of summary-csv, else kept for the summary.
    void keepFigures(FilePlay& f);
    // Summary-csv's row of variant v, without its file and figures.
    SummaryWriter::CsvRow csvRow(std::size_t v) const;
    void writeCsvSummary();

    // What each thread does until the run is over: plays blocks, and on the caller's thread also opens the files,
    // reads, merges and finishes them; random tables of a summary each thread takes and plays whole (playTables).
    // Called and returning with the lock held.
    void work(std::unique_lock<std::mutex>& lock, bool caller);
    // Wakes the threads that wait for a change; with the lock held.
    void announce()
    {
        ++changes_;
        changed_.notify_all();
    }
    bool playABlock(std::unique_lock<std::mutex>& lock, const FileReplay*& last);
    bool tendTheFiles(std::unique_lock<std::mutex>& lock);
    void noteInterruption();
    // Hands the records and messages of a block that every variant has played to the report, and frees its place.
    // Returns the coups it held, when the progress line counts them.
    std::int64_t merge(FilePlay& f, std::size_t slot);
    // Of that: the block's messages and bookings, its place freed; touches nothing but the file.
    std::int64_t settle(FilePlay& f, std::size_t slot);
    // Opens the next random tables and plays each whole on this thread that is one block; true when it took some.
    bool playTables(std::unique_lock<std::mutex>& lock);
    // Reads the next block of the file into a free place of its ring; true when there was something to read.
    bool readABlock(FilePlay& f, std::unique_lock<std::mutex>& lock);
    // Hands out the messages of the first files, and the files that are done; true when one was.
    bool handOutDoneFiles();

    // The options of the random tables, as they would be given to play the same tables again.
    std::string randomText() const
    {
        return "--random " + std::to_string(options_.randomCoups) + " --runs " + std::to_string(options_.runs) +
               " --seed " + std::to_string(seed_);
    }

    const CommandLine& options_;
    std::uint64_t seed_; // of the random tables
    std::istream& in_;
    OutputBuffer& report_;
    OutputBuffer& errors_;
    std::vector<Results> results_; // per variant
    // The figures of the summaries, taken as the files are done, so that only the summary's columns of files are
    // kept per file: per variant, the figures of its files added up so far; summary-csv's rows of the variants
    // after the first, which come after the first's total; and without variants, the summary's column of each file.
    std::vector<std::optional<SummaryFigures>> totals_;
    std::vector<OutputBuffer> csvLaterRows_;
    std::vector<SummaryWriter::Column> fileColumns_;
    // The files given; random tables are named and numbered as they are played, so that a run of any number of them
    // costs no memory before it plays them.
    std::vector<std::string> files_;
    std::vector<std::string> labels_; // per file given, its short name
    std::size_t fileCount_ = 0;
    std::string label(std::size_t k) const
    {
        return options_.randomCoups > 0 ? "random-" + std::to_string(k + 1) : labels_[k];
    }
    std::size_t nextFile_ = 0;
    std::size_t filesAtOnce_ = 1;
    std::size_t threads_ = 1;
    // Random tables for a summary: each thread opens the tables it plays, this many at a time (playTables).
    bool wholeTables_ = false;
    std::size_t tablesATake_ = 1;
    int status_ = 0;
    // Guards the files' counters and flags, the list of files in play and `finished_`; the blocks and the variants'
    // plays are handed between the threads by those counters and flags.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t changes_ = 0; // counts what announce() told, so that no change is missed while unlocked
    bool finished_ = false;
    std::deque<std::unique_ptr<FilePlay>> active_;
    bool interrupted_ = false;
    std::optional<std::string> interruptedAt_;
    // For the progress line.
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point progressShownAt_;
    std::size_t progressWidth_ = 0; // of the line shown, 0 when none is
    std::int64_t coupsMerged_ = 0;
    std::uintmax_t bytesTotal_ = 0;       // of the files whose size is known
    std::uintmax_t bytesOfFilesDone_ = 0; // of those that are done
    bool sizesKnown_ = true;
};

std::unique_ptr<FileReplay> Run::lane(std::size_t v, const std::string& path, std::size_t index) const
{
    const Variant& variant = options_.variants[v];
    const std::string* variantName = options_.namedVariants ? &variant.name : nullptr;
    std::unique_ptr<RecordWriter> writer;
    if (options_.format == ReportFormat::Jsonl) {
        writer = std::make_unique<JsonlWriter>(variantName, path);
    } else if (options_.format == ReportFormat::Csv) {
        writer = std::make_unique<CsvWriter>(variantName, path);
    } else if (writesRecords()) {
        writer = std::make_unique<SessionWriter>(variantName, path, options_.format == ReportFormat::SessionsJsonl);
    }
    std::unique_ptr<SummaryFigures> figures;
    if (!writesRecords()) {
        figures = std::make_unique<SummaryFigures>(variant.options.sessions);
    }
    std::unique_ptr<PlotCurve> curve;
    if (options_.plotFile) {
        // The file's name, the variant's, or both.
        const bool several = options_.files.size() > 1;
        std::string name;
        if (options_.namedVariants) {
            appendValidUtf8(name, variant.name);
        }
        if (options_.namedVariants && several) {
            name += " – ";
        }
        if (!options_.namedVariants || several) {
            name += label(index);
        }
        // A colour per variant in every panel, or per file without variants.
        curve = std::make_unique<PlotCurve>(std::move(name), options_.namedVariants ? v : index);
    }
    return std::make_unique<FileReplay>(variant.options, std::move(writer), std::move(figures), std::move(curve));
}

void Run::open(FilePlay& play)
{
    FilePlay* f = &play;
    const std::string& path = f->name;
    const std::size_t index = f->index;
    if (options_.randomCoups > 0) {
        f->random = std::make_unique<RandomTable>(seed_, static_cast<std::int64_t>(index) + 1, options_.randomCoups);
    } else if (path == "-") {
        f->in = &in_;
    } else {
        std::error_code ec;
        errno = 0;
        bool opened = false;
        if (std::filesystem::is_directory(path, ec)) {
            errno = EISDIR;
        } else {
            errno = 0;
            opened = f->file.open(path);
        }
        if (!opened && f->file.cut()) {
            // Ctrl-C while the opening waited: nothing of it was read.
            f->done = true;
            return;
        }
        if (!opened) {
            const std::string why = errno != 0 ? std::strerror(errno) : tr("cannot open it");
            f->messages.program(format(tr("%s: cannot read: %s"), {shownPath(path), why}));
            f->status = 2;
            f->done = true;
            return;
        }
        f->in = &f->fileStream.emplace(&f->file);
    }
    if (f->fileStream) {
        std::error_code ec;
        f->size = std::filesystem::file_size(path, ec);
    }
    if (f->in != nullptr) {
        f->reader.emplace(*f->in);
        f->reader->setBeforeWait([this] { showProgress(); });
    }

    for (std::size_t v = 0; v < options_.variants.size(); ++v) {
        f->lanes.push_back(lane(v, path, index));
    }
    if (!writesRecords() && f->lanes.size() > 1) {
        // The summary compares each variant with the reference.
        f->pairing.emplace(f->lanes.size(), options_.reference);
        for (const auto& lane : f->lanes) {
            lane->bookEachCoup();
        }
    }
    f->played.assign(f->lanes.size(), 0);
    f->busy.assign(f->lanes.size(), false);
    if (options_.namedVariants) {
        f->messages.nameVariants(options_.variants);
    }
    f->ringSize = f->lanes.size() > 1 ? FilePlay::RingSize : FilePlay::OneVariantsRing;
    for (std::size_t slot = 0; slot < f->ringSize; ++slot) {
        f->ring->outputs[slot].resize(f->lanes.size());
        for (std::size_t v = 0; v < f->lanes.size() && writesRecords(); ++v) {
            if (f->lanes.size() == 1) {
                // One variant writes straight into the report: it plays the blocks in order, on one thread.
                f->ring->outputs[slot][v].records = &report_;
            } else {
                f->ring->records[slot].push_back(std::make_unique<OutputBuffer>());
                f->ring->outputs[slot][v].records = f->ring->records[slot].back().get();
            }
        }
    }
}

void Run::showProgress()
{
    if (!active_.empty() && !active_.front()->alone) {
        active_.front()->messages.moveTo(errors_);
    }
    errors_.flush();
    report_.flush();
}

void Run::mergeRecords(FilePlay& f, std::size_t slot)
{
    if (f.ring->records[slot].empty()) {
        return;
    }
    // Item after item, the variants' records in the variants' order.
    std::vector<std::size_t> starts(f.lanes.size(), 0);
    const std::size_t items = f.ring->blocks[slot].items.size();
    for (std::size_t i = 0; i < items; ++i) {
        for (std::size_t v = 0; v < f.lanes.size(); ++v) {
            const FileReplay::Output& out = f.ring->outputs[slot][v];
            if (i >= out.played) {
                continue;
            }
            const std::size_t end = out.recordEnds[i];
            report_.append(out.records->text().substr(starts[v], end - starts[v]));
            starts[v] = end;
        }
        report_.flushIfFull();
    }
    for (const auto& buffer : f.ring->records[slot]) {
        buffer->clear();
    }
}

// A note of the play as standard error tells it.
std::string messageOf(const FileReplay::Note& note)
{
    switch (note.kind) {
    case FileReplay::Note::Kind::FailedConversion:
        return shortenedConversionError(note.message());
    case FileReplay::Note::Kind::OutsideRange:
        return format(tr("%s is not a number from 0 to 36; played as typed"), {quotedEcho(note.text)});
    case FileReplay::Note::Kind::BadCommand:
        break;
    }
    return note.text;
}

void Run::mergeNotes(FilePlay& f, std::size_t slot)
{
    const auto& outputs = f.ring->outputs[slot];
    const std::size_t lanes = f.lanes.size();
    if (lanes == 1) {
        // Told as noted: a table past its limits notes a failed value at every coup.
        for (const FileReplay::Note& note : outputs[0].notes) {
            f.messages.atLine(f.ring->blocks[slot].items[note.item].line, note.kind, [&] { return messageOf(note); });
        }
        return;
    }
    // Item after item, each variant's notes of it: told once when every variant that played the item noted the same,
    // as most notes depend on the script alone; otherwise each variant's own, naming it.
    std::vector<std::size_t> from(lanes, 0);
    std::vector<std::size_t> to(lanes, 0);
    const auto sameNotes = [&](std::size_t v, std::size_t w) {
        return std::equal(outputs[v].notes.begin() + static_cast<std::ptrdiff_t>(from[v]),
                          outputs[v].notes.begin() + static_cast<std::ptrdiff_t>(to[v]),
                          outputs[w].notes.begin() + static_cast<std::ptrdiff_t>(from[w]),
                          outputs[w].notes.begin() + static_cast<std::ptrdiff_t>(to[w]),
                          [](const FileReplay::Note& a, const FileReplay::Note& b) { return a.sameMessage(b); });
    };
    for (;;) {
        std::optional<std::uint32_t> item;
        for (std::size_t v = 0; v < lanes; ++v) {
            if (from[v] < outputs[v].notes.size()) {
                item = std::min(item.value_or(outputs[v].notes[from[v]].item), outputs[v].notes[from[v]].item);
            }
        }
        if (!item) {
            break;
        }
        std::optional<std::size_t> first; // the first variant that played the item
        for (std::size_t v = 0; v < lanes; ++v) {
            to[v] = from[v];
            while (to[v] < outputs[v].notes.size() && outputs[v].notes[to[v]].item == *item) {
                ++to[v];
            }
            if (!first && *item < outputs[v].played) {
                first = v;
            }
        }
        bool shared = true;
        for (std::size_t v = *first + 1; v < lanes && shared; ++v) {
            shared = *item >= outputs[v].played || sameNotes(*first, v);
        }
        for (std::size_t v = 0; v < lanes; ++v) {
            for (std::size_t n = from[v]; n < to[v]; ++n) {
                const FileReplay::Note& note = outputs[v].notes[n];
                if (shared && v != *first) {
                    continue;
                }
                f.messages.atLine(
                    f.ring->blocks[slot].items[note.item].line, note.kind, [&] { return messageOf(note); },
                    shared ? std::nullopt : std::optional<std::size_t>(v));
            }
            from[v] = to[v];
        }
    }
}

void Run::mergeBookings(FilePlay& f, std::size_t slot)
{
    if (!f.pairing) {
        return;
    }
    std::int64_t settled = std::numeric_limits<std::int64_t>::max();
    for (std::size_t v = 0; v < f.lanes.size(); ++v) {
        const FileReplay::Output& out = f.ring->outputs[slot][v];
        f.pairing->book(v, out.bookings);
        settled = std::min(settled, out.settledCoups);
    }
    f.pairing->settle(settled);
}

void Run::finish(FilePlay& f)
{
    // Every block is merged: the last session's rows, in the variants' order.
    std::vector<std::vector<FileReplay::LateNote>> late;
    for (const auto& lane : f.lanes) {
        late.push_back(lane->finish(writesRecords() ? &report_ : nullptr));
    }
    // Told once when every variant has the same, as for the notes of the lines.
    const bool shared = std::all_of(late.begin(), late.end(), [&](const auto& notes) { return notes == late.front(); });
    for (std::size_t v = 0; v < f.lanes.size(); ++v) {
        for (const FileReplay::LateNote& note : late[v]) {
            const bool failed = note.kind == FileReplay::Note::Kind::FailedConversion;
            if (!shared || v == 0) {
                f.messages.atLine(
                    note.line, note.kind, [&] { return failed ? shortenedConversionError(note.text) : note.text; },
                    shared ? std::nullopt : std::optional<std::size_t>(v));
            }
        }
    }
    for (std::size_t v = 0; v < f.lanes.size(); ++v) {
        FileReplay& lane = *f.lanes[v];
        f.status = std::max(f.status, lane.status());
        // Kept by the file's place; nothing is kept of the files of a report of records.
        f.figures.push_back(lane.takeFigures());
        f.curves.push_back(lane.takeCurve());
    }
    if (f.pairing) {
        f.pairing->settle(std::numeric_limits<std::int64_t>::max());
        for (std::size_t v = 0; v < f.lanes.size(); ++v) {
            f.pairing->compare(v, *f.figures[v], *f.figures[options_.reference]);
        }
    }
    f.lanes.clear();
    if (f.in != nullptr && (f.in->bad() || inputOf(f).failed())) {
        f.messages.program(format(tr("%s: read error; the file was not played to its end"), {shownPath(f.name)}));
        f.status = 2;
    }
    if (!f.holdsACoup && f.status == 0 && !f.cut) {
        // Most likely the wrong file, and nothing else said so: the summary of nothing would read like a flat table.
        f.messages.program(format(tr("%s: warning: the file holds no coup"), {shownPath(f.name)}));
    }
    f.messages.countLeftOut();
    f.done = true;
}

void Run::keepCurves(FilePlay& f)
{
    for (std::size_t v = 0; v < f.curves.size(); ++v) {
        if (f.curves[v]) {
            Results& kept = results_[v];
            kept.curves.resize(std::max(kept.curves.size(), f.index + 1));
            kept.curves[f.index] = std::move(f.curves[v]);
        }
    }
    f.curves.clear();
}

int Run::play()
{
    files_ = options_.files;
    if (options_.randomCoups == 0 && files_.empty()) {
        files_.emplace_back("-");
    }
    labels_ = shortLabels(files_);
    fileCount_ = options_.randomCoups > 0 ? static_cast<std::size_t>(options_.runs) : files_.size();
    if (console::progressShown() && options_.randomCoups == 0) {
        for (const std::string& file : files_) {
            std::error_code ec;
            const std::uintmax_t size = file == "-" ? 0 : std::filesystem::file_size(file, ec);
            sizesKnown_ = sizesKnown_ && file != "-" && !ec;
            bytesTotal_ += ec ? 0 : size;
        }
    }
    const unsigned jobs = options_.jobs != 0 ? options_.jobs : processorsAtHand();
    // Files are played side by side only when their records need not wait for the files before them.
    filesAtOnce_ = writesRecords() ? 1 : jobs;
    wholeTables_ = options_.randomCoups > 0 && !writesRecords();
    // More threads than variants in play at once would have nothing to do; one play is best left to one thread.
    const std::size_t lanesAtOnce = std::min(filesAtOnce_, fileCount_) * options_.variants.size();
    const std::size_t threads = lanesAtOnce > 1 ? std::min<std::size_t>(jobs, lanesAtOnce) : 1;
    threads_ = threads;
    // Tables of about as many coups as a block at a time, so that the lock is taken once for them all; not too many,
    // as each waits in memory until those before it are done.
    constexpr std::int64_t CoupsATake = 4096;
    constexpr std::int64_t MostTablesATake = 16;
    tablesATake_ =
        wholeTables_
            ? static_cast<std::size_t>(std::clamp<std::int64_t>(CoupsATake / options_.randomCoups, 1, MostTablesATake))
            : 1;
    if (options_.format == ReportFormat::Csv) {
        CsvWriter::writeHeader(report_, options_.namedVariants);
    } else if (options_.format == ReportFormat::Sessions) {
        SessionWriter::writeHeader(report_, options_.namedVariants);
    } else if (options_.format == ReportFormat::SummaryCsv) {
        SummaryWriter::writeCsvHeader(report_);
        csvLaterRows_ = std::vector<OutputBuffer>(options_.variants.size());
    }
    totals_.resize(options_.variants.size());

    std::vector<std::thread> helpers;
    std::unique_lock lock(mutex_);
    console::startHelpers([&] {
        for (std::size_t t = 1; t < threads; ++t) {
            helpers.emplace_back([this] {
                std::unique_lock helperLock(mutex_);
                work(helperLock, false);
            });
        }
    });
    work(lock, true);
    lock.unlock();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    clearProgressLine();
    return status_;
}

void Run::showProgressLine()
{
    using namespace std::chrono;
    if (!console::progressShown() || active_.empty() || coupsMerged_ == 0) {
        return;
    }
    const auto now = steady_clock::now();
    const auto elapsed = duration_cast<milliseconds>(now - started_);
    // Anew every quarter of a second; as often as it can be when it is shown at once, as tests have it.
    if (elapsed < console::progressAfter() ||
        (progressWidth_ > 0 && now - progressShownAt_ < std::min(milliseconds(250), console::progressAfter()))) {
        return;
    }
    progressShownAt_ = now;
    const FilePlay& f = *active_.front();
    const double seconds = std::max(0.001, static_cast<double>(elapsed.count()) / 1000);
    std::string rate;
    appendNumber(rate, static_cast<std::int64_t>(static_cast<double>(coupsMerged_) / seconds));
    // Of the file named, while the rate and the time left are the run's.
    std::string played;
    appendNumber(played, f.coupsMerged);
    // The share done: of the random coups, or of the files' bytes read.
    std::optional<double> done;
    if (options_.randomCoups > 0) {
        done = static_cast<double>(coupsMerged_) /
               (static_cast<double>(options_.randomCoups) * static_cast<double>(options_.runs));
    } else if (sizesKnown_ && bytesTotal_ > 0) {
        std::uintmax_t bytes = bytesOfFilesDone_;
        for (const auto& file : active_) {
            if (file->done) {
                bytes += file->size;
            } else if (file->fileStream) {
                bytes += file->file.position();
            }
        }
        done = static_cast<double>(bytes) / static_cast<double>(bytesTotal_);
    }
    std::string line = "\r";
    if (done && *done > 0) {
        std::string left;
        appendNumber(left, static_cast<std::int64_t>(std::ceil(seconds * (1 - std::min(1.0, *done)) / *done)));
        line +=
            format(tr("%s: %s coups played, %s a second, %s s left"), {shownPath(label(f.index)), played, rate, left});
    } else {
        line += format(tr("%s: %s coups played, %s a second"), {shownPath(label(f.index)), played, rate});
    }
    const std::size_t width = characterCount(line);
    if (width < progressWidth_) {
        line.append(progressWidth_ - width, ' ');
    }
    progressWidth_ = std::max(width, std::size_t{1});
    errors_.append(line);
    errors_.flush();
}

void Run::clearProgressLine()
{
    if (progressWidth_ == 0) {
        return;
    }
    // Blanks over the line, between two returns to its start.
    std::string blanks(progressWidth_ + 2, ' ');
    blanks.front() = '\r';
    blanks.back() = '\r';
    errors_.append(blanks);
    // Gone before anything else reaches the terminal.
    errors_.flush();
    progressWidth_ = 0;
}

void Run::work(std::unique_lock<std::mutex>& lock, bool caller)
{
    const FileReplay* last = nullptr; // the variant this thread played last
    while (!finished_) {
        // What changes while this thread works unlocked counts too: it waits only if nothing has.
        const std::uint64_t seen = changes_;
        // The caller's thread keeps the files going before it plays, so that the other threads find blocks to play.
        if ((caller && tendTheFiles(lock)) || playABlock(lock, last) || playTables(lock)) {
            continue;
        }
        changed_.wait(lock, [&] { return finished_ || changes_ != seen; });
    }
}

bool Run::playABlock(std::unique_lock<std::mutex>& lock, const FileReplay*& last)
{
    // The variant this thread played last while it has a block to play, so that its state stays in this core's
    // caches; else the variant furthest behind that has one.
    FilePlay* file = nullptr;
    std::size_t lane = 0;
    bool same = false;
    for (auto f = active_.begin(); f != active_.end() && !same; ++f) {
        for (std::size_t v = 0; !(*f)->alone && v < (*f)->lanes.size() && !same; ++v) {
            const FilePlay& play = **f;
            if (play.busy[v] || play.lanes[v]->stopped() || (play.played[v] >= play.read && !play.drawsNext(v))) {
                continue;
            }
            same = play.lanes[v].get() == last;
            if (same || file == nullptr || play.played[v] < file->played[lane]) {
                file = f->get();
                lane = v;
            }
        }
    }
    if (file == nullptr) {
        return false;
    }
    last = file->lanes[lane].get();
    file->busy[lane] = true;
    if (file->played[lane] == file->read) {
        // The next block of a random table, drawn on the thread that plays it, so that drawing spreads over the
        // threads as playing does and the table's coups stay in this core's caches.
        file->drawing = true;
        readABlock(*file, lock);
        file->drawing = false;
        if (file->played[lane] == file->read) {
            file->busy[lane] = false;
            announce();
            return true;
        }
    }
    const std::size_t slot = file->slot(file->played[lane]);
    lock.unlock();
    file->lanes[lane]->play(file->ring->blocks[slot].items, file->ring->outputs[slot][lane]);
    lock.lock();
    file->busy[lane] = false;
    ++file->played[lane];
    announce();
    return true;
}

bool Run::playTables(std::unique_lock<std::mutex>& lock)
{
    // Tables in play, and those done that wait in the files' order for the ones before them: a take per thread and
    // one more; of longer tables, shared out block by block, as many as files are played at once.
    const std::size_t most = tablesATake_ > 1 ? (threads_ + 1) * tablesATake_ : filesAtOnce_;
    if (!wholeTables_ || nextFile_ >= fileCount_ || active_.size() >= most) {
        return false;
    }
    // The last tables shared out evenly, so that no thread is left with many while the others are done.
    const std::size_t count = std::min(tablesATake_, (fileCount_ - nextFile_ + threads_ - 1) / threads_);
    std::vector<std::pair<FilePlay*, std::int64_t>> taken; // and the coups merged, for the progress line
    for (std::size_t t = 0; t < count; ++t) {
        FilePlay& f = *active_.emplace_back(std::make_unique<FilePlay>(label(nextFile_), nextFile_));
        ++nextFile_;
        f.alone = true;
        taken.emplace_back(&f, 0);
    }
    // A small table costs more to hand between threads than to play: drawn, played by every variant, merged and
    // finished here, with the lock taken only to take the tables and to hand them back.
    lock.unlock();
    for (auto& [f, coups] : taken) {
        open(*f);
        ItemBlock& block = f->ring->blocks[0].items;
        f->random->fill(block);
        f->holdsACoup = holdsACoup(block);
        f->read = 1;
        f->inputEnded = f->random->atEnd();
        if (f->inputEnded) {
            for (std::size_t v = 0; v < f->lanes.size(); ++v) {
                f->lanes[v]->play(block, f->ring->outputs[0][v]);
                f->played[v] = 1;
            }
            coups = settle(*f, 0);
            f->merged = 1;
            finish(*f);
            // Tables done may wait to be handed out: they keep their figures alone.
            f->random.reset();
            f->ring.reset();
        }
    }
    lock.lock();
    for (const auto& [f, coups] : taken) {
        f->alone = false;
        // A longer table's first block is read: from here on its blocks are played as any file's.
        if (!f->inputEnded && interrupted_) {
            f->inputEnded = true;
            f->cut = true;
        }
        keepCurves(*f);
        f->coupsMerged = coups;
        coupsMerged_ += coups;
    }
    // The report of a summary is written only with the lock held: handed out here when this take's tables are next.
    handOutDoneFiles();
    errors_.flushIfFull();
    announce();
    return true;
}

void Run::noteInterruption()
{
    if (interrupted_ || !console::interruptionRequested()) {
        return;
    }
    // Ctrl-C: nothing more is read or opened; what has been read is played to its end, so that every report ends on
    // a whole record.
    interrupted_ = true;
    nextFile_ = fileCount_;
    for (const auto& f : active_) {
        // A table played whole is played to its end.
        if (!f->alone && !f->done && !f->inputEnded) {
            f->inputEnded = true;
            f->cut = true;
        }
    }
}

bool Run::tendTheFiles(std::unique_lock<std::mutex>& lock)
{
    noteInterruption();
    while (!wholeTables_ && active_.size() < filesAtOnce_ && nextFile_ < fileCount_) {
        const std::string& path = options_.randomCoups > 0 ? label(nextFile_) : files_[nextFile_];
        open(*active_.emplace_back(std::make_unique<FilePlay>(path, nextFile_)));
        ++nextFile_;
    }
    bool tended = false;
    for (const auto& f : active_) {
        if (f->alone || f->done) {
            continue;
        }
        // Blocks that every variant has played: their records and messages, then their places are free.
        while (f->merged < f->read && f->playedByAll(f->merged)) {
            lock.unlock();
            const std::int64_t coups = merge(*f, f->slot(f->merged));
            lock.lock();
            f->coupsMerged += coups;
            coupsMerged_ += coups;
            ++f->merged;
            tended = true;
        }
        if ((f->inputEnded || !f->playing()) && f->merged == f->read && f->idle()) {
            finish(*f);
            keepCurves(*f);
            tended = true;
            continue;
        }
        // A free place of the ring is read; a random table's by the thread that plays it next (playABlock).
        if (!f->random && !f->inputEnded && f->playing() && f->read - f->merged < f->ringSize) {
            tended = readABlock(*f, lock) || tended;
        }
    }
    tended = handOutDoneFiles() || tended;
    errors_.flushIfFull();
    showProgressLine();
    // Ctrl-C may have come while a file's opening waited.
    noteInterruption();
    if ((active_.empty() && nextFile_ == fileCount_) || report_.failed()) {
        // All is played, or nothing more can be written.
        finished_ = true;
        announce();
        return true;
    }
    return tended;
}

std::int64_t Run::merge(FilePlay& f, std::size_t slot)
{
    mergeRecords(f, slot);
    const std::int64_t coups = settle(f, slot);
    // A summary's rows are written, and flushed, with the lock held (handOutDoneFiles).
    if (writesRecords()) {
        report_.flushIfFull();
    }
    return coups;
}

std::int64_t Run::settle(FilePlay& f, std::size_t slot)
{
    mergeNotes(f, slot);
    mergeBookings(f, slot);
    const ItemBlock& block = f.ring->blocks[slot].items;
    if (!block.empty()) {
        f.lastLine = block[block.size() - 1].line;
    }
    // Counted for the progress line only: a look at every item costs a few per cent of a run.
    std::int64_t coups = 0;
    for (std::size_t i = 0; i < block.size() && console::progressShown(); ++i) {
        coups += block[i].kind == ScriptItem::Kind::Coup ? 1 : 0;
    }
    for (FileReplay::Output& out : f.ring->outputs[slot]) {
        out.played = 0;
        out.notes.clear();
        out.recordEnds.clear();
        // A variant that has stopped plays the place no more: all it booked is booked for good.
        out.bookings.clear();
        out.settledCoups = std::numeric_limits<std::int64_t>::max();
    }
    f.ring->blocks[slot].items.clear();
    return coups;
}

bool Run::readABlock(FilePlay& f, std::unique_lock<std::mutex>& lock)
{
    // Waiting for the input only when nothing else is left to do.
    const bool nothingElse = f.merged == f.read && f.idle();
    ItemBlock& block = f.ring->blocks[f.slot(f.read)].items;
    lock.unlock();
    if (f.random) {
        f.random->fill(block);
    } else {
        f.reader->fill(block, nothingElse);
    }
    lock.lock();
    // Ctrl-C may have ended the input meanwhile.
    f.inputEnded = f.inputEnded || (f.random ? f.random->atEnd() : f.reader->atEnd());
    f.cut = f.cut || inputOf(f).cut();
    f.holdsACoup = f.holdsACoup || holdsACoup(block);
    if (!block.empty()) {
        ++f.read;
        announce();
    }
    return !block.empty() || f.inputEnded;
}

bool Run::handOutDoneFiles()
{
    // The messages in the files' order: those of the first file as they come, the others once it is done.
    bool handedOut = false;
    while (!active_.empty()) {
        FilePlay& first = *active_.front();
        if (first.alone) {
            break;
        }
        if (!first.messages.empty()) {
            clearProgressLine();
        }
        first.messages.moveTo(errors_);
        if (!first.done) {
            break;
        }
        if (first.cut && !interruptedAt_) {
            interruptedAt_ = shownPath(first.name) + ":" + std::to_string(first.lastLine);
        }
        bytesOfFilesDone_ += first.size;
        status_ = std::max(status_, first.status);
        keepFigures(first);
        report_.flushIfFull();
        active_.pop_front();
        handedOut = true;
    }
    return handedOut;
}

SummaryWriter::CsvRow Run::csvRow(std::size_t v) const
{
    const Variant& variant = options_.variants[v];
    SummaryWriter::CsvRow row;
    appendValidUtf8(row.variant, variant.name);
    if (options_.randomCoups > 0) {
        row.options = randomText();
        row.options += options_.commonText.empty() && variant.text.empty() ? "" : " ";
    }
    appendValidUtf8(row.options, options_.commonText);
    if (!options_.commonText.empty() && !variant.text.empty()) {
        row.options += ' ';
    }
    appendValidUtf8(row.options, variant.text);
    return row;
}

void Run::keepFigures(FilePlay& f)
{
    for (std::size_t v = 0; v < f.figures.size(); ++v) {
        std::unique_ptr<SummaryFigures>& figures = f.figures[v];
        if (!figures) {
            continue;
        }
        if (options_.format == ReportFormat::SummaryCsv) {
            // Per variant, a row per file it played, then one of them all.
            SummaryWriter::CsvRow row = csvRow(v);
            row.file = label(f.index);
            row.figures = figures.get();
            SummaryWriter::writeCsvRow(v == 0 ? report_ : csvLaterRows_[v], row);
        } else if (!options_.namedVariants) {
            // A column per file, its name escaped as on a terminal, where the summary is read.
            fileColumns_.push_back({shownPath(label(f.index)), std::move(*figures)});
            continue;
        }
        std::optional<SummaryFigures>& total = totals_[v];
        if (total) {
            total->add(*figures);
        } else {
            total = std::move(*figures);
        }
    }
    f.figures.clear();
    report_.flushIfFull();
}

void Run::writeReports()
{
    if (writesRecords()) {
        return;
    }
    if (options_.format == ReportFormat::SummaryCsv) {
        writeCsvSummary();
        return;
    }
    // A column per file, or per variant with its files added up.
    std::vector<SummaryWriter::Column> columns = std::move(fileColumns_);
    for (std::size_t v = 0; v < totals_.size() && options_.namedVariants; ++v) {
        if (totals_[v]) {
            columns.push_back({echoed(options_.variants[v].name, Unlimited), std::move(*totals_[v])});
        }
    }
    const bool withTotal = !options_.namedVariants && columns.size() > 1;
    SummaryWriter::write(report_, columns, withTotal);
    if (options_.variants.size() > 1 && !columns.empty()) {
        report_.append(format(tr("The differences are against %s, over the same coups."),
                              {echoed(options_.variants[options_.reference].name, Unlimited)}));
        report_.append('\n');
    }
    if (options_.randomCoups > 0 && !columns.empty()) {
        report_.append(
            format(tr("Random tables: %s of %s coups each, seed %s."),
                   {std::to_string(options_.runs), std::to_string(options_.randomCoups), std::to_string(seed_)}));
        report_.append('\n');
    }
}

void Run::writeCsvSummary()
{
    for (std::size_t v = 0; v < totals_.size(); ++v) {
        if (!totals_[v]) {
            continue;
        }
        report_.append(csvLaterRows_[v].text());
        SummaryWriter::CsvRow row = csvRow(v);
        row.figures = &*totals_[v];
        SummaryWriter::writeCsvRow(report_, row);
    }
}

std::string Run::plot() const
{
    std::vector<const PlotCurve*> curves;
    std::size_t files = 0;
    for (const Results& r : results_) {
        files = std::max(files, r.curves.size());
    }
    for (std::size_t k = 0; k < files; ++k) {
        for (const Results& r : results_) {
            if (k < r.curves.size() && r.curves[k]) {
                curves.push_back(r.curves[k].get());
            }
        }
    }
    std::vector<std::string> groups;
    if (options_.namedVariants) {
        for (const Variant& variant : options_.variants) {
            groups.emplace_back();
            appendValidUtf8(groups.back(), variant.name);
        }
    } else {
        for (std::size_t k = 0; k < fileCount_; ++k) {
            groups.push_back(label(k));
        }
    }
    return SvgPlot::render(curves, groups, options_.plotScalesOwn);
}

// Writes the picture; returns the reason when it could not.
std::optional<std::string> writePicture(const std::string& path, const std::string& picture)
{
    errno = 0;
    std::ofstream file(path, std::ios::binary);
    if (file.is_open()) {
        file.write(picture.data(), static_cast<std::streamsize>(picture.size()));
        file.close();
    }
    if (!file.fail()) {
        return std::nullopt;
    }
    return reason(errno);
}

// Whether the picture can be written at `path`, found before anything is played: the file is opened for appending,
// which leaves what it holds as it is, and taken away again if it was not there. Returns the reason when it cannot.
std::optional<std::string> checkWritable(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return reason(EISDIR);
    }
    const bool existed = std::filesystem::exists(path, ec);
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file.is_open()) {
        return reason(errno);
    }
    file.close();
    if (!existed) {
        std::filesystem::remove(path, ec);
    }
    return std::nullopt;
}

// The options' typed values, checked once on a session of their own: a value that fails the conversion is a
// usage error. The common options first, then what each variant adds.
std::string checkOptionValues(const CommandLine& options)
{
    std::string messages;
    std::set<std::string> common;
    const auto check = [&](const SessionOptions& values, const std::string* variant) {
        ReplayPort port;
        Session session(port);
        script::SessionRunner runner(session);
        runner.setTyping(&port);
        FileReplay::prepare(runner, port, values, [&](std::string_view option, std::string_view message) {
            std::string text(option);
            text += ": ";
            text += shortenedConversionError(message);
            if (variant == nullptr) {
                common.insert(text);
            } else if (common.count(text) > 0) {
                return;
            } else {
                text = format(tr("variant %s: "), {quotedEcho(*variant)}) + text;
            }
            messages += programMessage(text);
        });
    };
    check(options.common, nullptr);
    if (options.namedVariants) {
        for (const Variant& variant : options.variants) {
            check(variant.options, &variant.name);
        }
    }
    return messages;
}

// The seed of random tables, chosen when not given and then told with a report of records, so that the same tables
// can be played again (the summaries name it themselves).
std::uint64_t seedOf(const CommandLine& options, OutputBuffer& errors)
{
    if (options.seed || options.randomCoups == 0) {
        return options.seed.value_or(0);
    }
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    if (options.format != ReportFormat::Summary && options.format != ReportFormat::SummaryCsv) {
        errors.append(programMessage(format(tr("random tables from seed %s"), {std::to_string(seed)})));
    }
    return seed;
}

} // namespace

int runReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    useMessageCatalog();
    OutputBuffer report(out);
    OutputBuffer errors(err);
    std::string message;
    const auto options = CommandLine::parse(args, message);
    if (!options) {
        errors.append(usageError(message));
        return 2;
    }
    const auto reportWritten = [&](int status) {
        report.flush();
        if (report.failed()) {
            errors.append(programMessage(format(tr("cannot write the report: %s"), {reason(report.failure())})));
            return 2;
        }
        return status;
    };
    if (options->help) {
        report.append(CommandLine::helpText());
        return reportWritten(0);
    }
    if (options->version) {
        report.append(std::string(Program) + " " VANTORA_VERSION "\n");
        return reportWritten(0);
    }
    if (const std::string failures = checkOptionValues(*options); !failures.empty()) {
        errors.append(failures);
        errors.append(tr("Try 'vantora-replay --help' for more."));
        errors.append('\n');
        return 2;
    }

    if (options->plotFile) {
        if (const auto why = checkWritable(*options->plotFile)) {
            errors.append(
                programMessage(format(tr("%s: cannot write the plot: %s"), {shownPath(*options->plotFile), *why})));
            return 2;
        }
    }

    Run run(*options, seedOf(*options, errors), in, report, errors);
    int status = run.play();
    run.writeReports();
    status = reportWritten(status);
    if (run.interrupted()) {
        // As a shell shows a program that SIGINT ended.
        constexpr int Interrupted = 130;
        status = Interrupted;
        errors.append(programMessage(run.interruptedAt() ? format(tr("interrupted at %s"), {*run.interruptedAt()})
                                                         : tr("interrupted")));
    }
    if (options->plotFile) {
        if (const auto why = writePicture(*options->plotFile, run.plot())) {
            errors.append(
                programMessage(format(tr("%s: cannot write the plot: %s"), {shownPath(*options->plotFile), *why})));
            status = 2;
        }
    }
    return status;
}

} // namespace vantora::replay

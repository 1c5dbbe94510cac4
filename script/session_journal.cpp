// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/session_journal.h"

#include "engine/session.h"
#include "engine/take_back.h"
#include "script/command.h"
#include "script/journal_player.h"
#include "script/journal_port.h"
#include "script/session_runner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vantora::script {

namespace {

// Why a journal does not replay, in the window's language.
std::string refusalReason(JournalProblem::Kind kind)
{
    using Kind = JournalProblem::Kind;
    switch (kind) {
    case Kind::NotAJournalLine:
        return "Die Zeile gehört nicht zu einem Sitzungsprotokoll.";
    case Kind::MalformedCommand:
        return "Der Befehl der Zeile ist fehlerhaft.";
    case Kind::NothingToTakeBack:
        return "Es gibt nichts zurückzunehmen.";
    case Kind::DialogWithoutAnswer:
        return "Ein Dialog öffnet sich, für den das Protokoll keine Antwort hat.";
    case Kind::AnswerLeftOver:
        return "Eine Antwort bleibt übrig, die kein Dialog genommen hat.";
    case Kind::SessionEnded:
        return "Die Sitzung wurde mit \"Beenden\" beendet.";
    case Kind::EndsInsideACommand:
        return "Das Protokoll endet mitten in einem Befehl.";
    }
    return {};
}

// The local time now, by the given strftime format.
std::string localTimeNow(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), format, &local);
    return {text.data(), length};
}

std::string lastError()
{
    return std::generic_category().message(errno);
}

// Opens a file for writing only if it does not exist yet, so that of two programs that pick the same name at the
// same moment only one gets it. Negative, with errno set, otherwise.
int openNew(const std::filesystem::path& path)
{
#ifdef _WIN32
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); // NOLINT(*-vararg)
#endif
}

int openForAppending(const std::filesystem::path& path)
{
#ifdef _WIN32
    return _wopen(path.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY);
#else
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);               // NOLINT(*-vararg)
#endif
}

// Writes all of the text, on as many calls as the system needs. False, with errno set, when it stops short.
bool writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
#ifdef _WIN32
        const int chunk = static_cast<int>(std::min<std::size_t>(text.size(), 1U << 30U));
        const int written = _write(descriptor, text.data(), static_cast<unsigned>(chunk));
#else
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
#endif
        if (written <= 0) {
            if (written == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Cuts the file back to its first `length` bytes.
void cutBack(int descriptor, std::size_t length)
{
    const int saved = errno; // the reason of the failure that cut it back
#ifdef _WIN32
    _chsize_s(descriptor, static_cast<long long>(length));
#else
    while (::ftruncate(descriptor, static_cast<off_t>(length)) != 0 && errno == EINTR) {
    }
#endif
    errno = saved;
}

// Hands what was written to the disk. False, with errno set, when the disk failed it; a file that cannot be made
// durable (a device, some file systems) is not a failure.
bool handToDisk(int descriptor)
{
#ifdef _WIN32
    return _commit(descriptor) == 0 || errno != EIO;
#else
    return ::fdatasync(descriptor) == 0 || (errno != EIO && errno != ENOSPC && errno != EDQUOT);
#endif
}

// The size of the file at the path, or nothing when none is there; and whether it is the one open as `descriptor`.
struct Found
{
    std::optional<std::uintmax_t> size;
    bool same = true;
};

Found findAgain(const std::filesystem::path& path, int descriptor)
{
#ifdef _WIN32
    // A file open here cannot be removed or replaced on this system: only its size can change.
    (void)descriptor;
    struct _stat64 named
    {};
    if (_wstat64(path.c_str(), &named) != 0) {
        return {};
    }
    return {static_cast<std::uintmax_t>(named.st_size), true};
#else
    struct stat opened
    {};
    struct stat named
    {};
    if (::stat(path.c_str(), &named) != 0) {
        return {};
    }
    const bool same =
        ::fstat(descriptor, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    return {static_cast<std::uintmax_t>(named.st_size), same};
#endif
}

bool isRegularFile(int descriptor)
{
#ifdef _WIN32
    struct _stat64 opened
    {};
    return _fstat64(descriptor, &opened) == 0 && (opened.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat opened
    {};
    return ::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode);
#endif
}

std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A journal locked by its resume, for continueIn() to take over, with the last line it dropped, if it did.
struct Resumed
{
    JournalLock lock;
    std::optional<std::size_t> wholeLength; // the bytes up to the dropped line, where the file still holds it
    std::size_t droppedLine = 0;
};

std::map<std::filesystem::path, Resumed>& resumedJournals()
{
    static std::map<std::filesystem::path, Resumed> journals;
    return journals;
}

std::filesystem::path keyOf(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path.lexically_normal() : absolute.lexically_normal();
}

// The order of journals by their names: the start time, then the number of a second journal of the same second.
std::pair<std::string, unsigned long> startOf(const std::filesystem::path& path)
{
    constexpr std::size_t StampLength = 19; // yyyy-mm-dd_hh-mm-ss
    const std::string stem = path.stem().string();
    if (stem.size() > StampLength + 1 && stem[StampLength] == '-') {
        const std::string number = stem.substr(StampLength + 1);
        if (number.find_first_not_of("0123456789") == std::string::npos && number.size() < 9) {
            return {stem.substr(0, StampLength), std::stoul(number)};
        }
    }
    return {stem, 1};
}

} // namespace

std::string displayPath(const std::filesystem::path& path)
{
    const std::u8string text = std::filesystem::path(path).make_preferred().u8string();
    return {text.begin(), text.end()};
}

std::optional<std::filesystem::path> SessionJournal::latest(const std::filesystem::path& folder)
{
    std::error_code error;
    std::optional<std::filesystem::path> newest;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        if (path.extension() != Suffix || !entry->is_regular_file(error)) {
            continue;
        }
        if (!newest || startOf(*newest) < startOf(path)) {
            newest = path;
        }
    }
    return newest;
}

SessionJournal::File& SessionJournal::File::operator=(File&& other) noexcept
{
    if (this != &other) {
        File closing(std::exchange(descriptor_, std::exchange(other.descriptor_, -1)));
        closing.unsynced_ = std::exchange(unsynced_, std::exchange(other.unsynced_, false));
    }
    return *this;
}

bool SessionJournal::File::sync()
{
    unsynced_ = false;
    return handToDisk(descriptor_);
}

SessionJournal::File::~File()
{
    if (descriptor_ >= 0) {
        // A journal closed with its window, or given up: nobody is left to tell of a failure.
        if (unsynced_) {
            handToDisk(descriptor_);
        }
#ifdef _WIN32
        _close(descriptor_);
#else
        ::close(descriptor_);
#endif
    }
}

bool SessionJournal::open(const std::filesystem::path& path)
{
    file_ = File(openForAppending(path));
    if (!file_) {
        return false;
    }
    regular_ = isRegularFile(file_.descriptor());
    return true;
}

bool SessionJournal::startNew(const std::filesystem::path& folder, std::string_view version)
{
    const std::string stamp = localTimeNow("%Y-%m-%d_%H-%M-%S");
    path_ = folder / (stamp + std::string(Suffix));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail("Der Ordner lässt sich nicht anlegen.");
    }
    // Two sessions started within one second get a number. The name is locked before its file is made, so that a
    // resume of the newest journal, started at the same moment, cannot take it.
    for (int n = 2;; ++n) {
        if (lock_.take(path_)) {
            file_ = File(openNew(path_));
            if (file_ || errno != EEXIST) {
                break;
            }
        }
        path_ = folder / (stamp + '-' + std::to_string(n) + std::string(Suffix));
    }
    if (!file_) {
        const int saved = errno;
        lock_.release();
        errno = saved;
        return fail(lastError());
    }
    regular_ = isRegularFile(file_.descriptor());
    return write({journalHeader(version, localTimeNow("%Y-%m-%dT%H:%M:%S"))}) && makeDurable();
}

bool SessionJournal::continueIn(const std::filesystem::path& path)
{
    path_ = path;
    std::optional<Resumed> resumed;
    auto& waiting = resumedJournals();
    if (const auto found = waiting.find(keyOf(path)); found != waiting.end()) {
        resumed = std::move(found->second);
        waiting.erase(found);
        lock_ = std::move(resumed->lock);
    } else if (!lock_.take(path)) {
        failed_ = true;
        inUse_ = true;
        failure_ = inUseMessage(path_);
        return false;
    }
    if (!open(path)) {
        return fail(lastError());
    }
    if (regular_) {
        if (resumed && resumed->wholeLength) {
            cutBack(file_.descriptor(), *resumed->wholeLength);
        }
        written_ = contentsOf(path);
        durable_ = written_.size();
    }
    if (resumed && resumed->droppedLine > 0) {
        failure_ = "Die Zeile " + std::to_string(resumed->droppedLine) + " der Sitzung " + displayPath(path_) +
                   " ist unvollständig: ihr fehlt das Zeilenende, das Schreiben brach in ihr ab.\nSie ist verworfen; "
                   "die Sitzung geht mit der Zeile davor weiter.";
        return false;
    }
    return true;
}

std::string SessionJournal::inUseMessage(const std::filesystem::path& path)
{
    return "Die Sitzung " + displayPath(path) +
           " ist schon in einem anderen Fenster von Vantora offen.\nEin zweites Fenster öffnet sich nicht: beide "
           "schrieben in dieselbe Datei.";
}

std::optional<std::string> SessionJournal::lostHow() const
{
    if (!regular_) {
        return std::nullopt;
    }
    const Found found = findAgain(path_, file_.descriptor());
    if (!found.size) {
        return "wurde entfernt";
    }
    if (!found.same) {
        return "wurde durch eine andere Datei ersetzt";
    }
    if (*found.size < written_.size()) {
        return "wurde gekürzt";
    }
    return std::nullopt;
}

bool SessionJournal::write(const std::vector<std::string>& lines)
{
    // A journal that failed earlier has said so already.
    if (failed_ || !file_ || lines.empty()) {
        return true;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    // The lines of one command are durable before another's join them.
    if (!makeDurable()) {
        return false;
    }
    if (const auto how = lostHow()) {
        return writeAnew(text, *how);
    }
    if (!writeAll(file_.descriptor(), text)) {
        // A line cut short would join the next one written after a resume.
        cutBack(file_.descriptor(), written_.size());
        return fail(lastError());
    }
    file_.written();
    if (regular_) {
        written_ += text;
    }
    return true;
}

bool SessionJournal::makeDurable()
{
    if (!file_.unsynced()) {
        return true;
    }
    if (!file_.sync()) {
        // What the disk did not take may be lost with the next failure of the machine; a resume must not find half of
        // it then, nor the commands after it.
        cutBack(file_.descriptor(), durable_);
        return fail(lastError());
    }
    durable_ = written_.size();
    return true;
}

bool SessionJournal::writeAnew(const std::string& text, const std::string& how)
{
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    // The lock's file goes with the folder: a new one keeps a second program off the journal written anew.
    if (lock_.held() && !lock_.intact()) {
        lock_.take(path_);
    }
    const std::string whole = written_ + text;
    std::filesystem::path beside = path_;
    beside += ".neu";
    std::filesystem::remove(beside, error); // left by a program that died writing it
    {
        const File made(openNew(beside));
        if (!made || !writeAll(made.descriptor(), whole) || !handToDisk(made.descriptor())) {
            const std::string reason = lastError();
            std::filesystem::remove(beside, error);
            return fail(reason);
        }
    }
    file_ = File(); // a file still open cannot be replaced on every system
    std::filesystem::rename(beside, path_, error);
    if (error) {
        const std::string reason = error.message();
        std::filesystem::remove(beside, error);
        return fail(reason);
    }
    if (!open(path_)) {
        return fail(lastError());
    }
    written_ = whole;
    durable_ = written_.size();
    failure_ = "Das Sitzungsprotokoll " + displayPath(path_) + " " + how +
               ", während Vantora lief.\nEs ist mit der ganzen Sitzung neu geschrieben; das Spiel geht weiter.";
    return false;
}

bool SessionJournal::fail(std::string_view reason)
{
    failed_ = true;
    file_ = File();
    failure_ = failureMessage(path_, reason);
    return false;
}

std::string SessionJournal::failureMessage(const std::filesystem::path& path, std::string_view reason)
{
    return "Das Sitzungsprotokoll " + displayPath(path) + " lässt sich nicht schreiben: " + std::string(reason) +
           "\nDas Spiel geht ohne Protokoll weiter.";
}

std::string ResumeRefusal::message() const
{
    if (inUse) {
        return SessionJournal::inUseMessage(file);
    }
    std::string where = displayPath(file);
    if (line > 0) {
        where += ", Zeile " + std::to_string(line);
    }
    return "Die Sitzung lässt sich nicht fortsetzen: " + where + ": " + reason +
           "\nEine neue Sitzung beginnt; die Datei bleibt, wie sie ist.";
}

namespace {

// Plays the first `count` lines of a journal into a session of its own; on success hands its state to `session` and
// its kept states to `kept`. Says in `started` whether the lines started the session, whether they replayed or not.
std::optional<JournalProblem> playLines(const std::vector<std::string>& lines, std::size_t count, Session& session,
                                        TakeBack& kept, bool* started = nullptr)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += lines[i];
        text += '\n';
    }
    std::istringstream in(text);
    JournalPort port;
    Session played(port);
    SessionRunner runner(played, kept.depth());
    auto problem = playJournal(in, runner, port);
    if (started != nullptr) {
        *started = played.sessionStarted();
    }
    if (problem) {
        return problem;
    }
    if (played.sessionStarted()) {
        session.resume(played.state);
        kept = runner.kept();
    }
    return std::nullopt;
}

bool isAnswer(std::string_view line)
{
    return line.starts_with(":answer");
}

std::string_view withoutReturn(std::string_view line)
{
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

struct Waited
{
    std::size_t begin; // the first line of the block of answers and marks at the journal's end
    std::size_t mark;  // the last mark's line
    Command command;   // the command it names
};

// The command named by the mark at the end of a journal whose program ended while one of its dialogs waited.
std::optional<Waited> waitingCommand(const std::vector<std::string>& lines)
{
    std::size_t end = lines.size();
    while (end > 0 && withoutReturn(lines[end - 1]).empty()) {
        --end;
    }
    if (end == 0 || !lines[end - 1].starts_with(SessionRunner::OpenMark)) {
        return std::nullopt;
    }
    const std::string_view named = withoutReturn(lines[end - 1]).substr(SessionRunner::OpenMark.size());
    CommandError error;
    std::optional<Command> command =
        named.starts_with(':') ? Command::parse(named, error) : std::optional(Command::coup(std::string(named)));
    if (!command || command->kind() == Command::Kind::Answer) {
        return std::nullopt;
    }
    std::size_t first = end - 1;
    while (first > 0 && (isAnswer(lines[first - 1]) || lines[first - 1].starts_with(SessionRunner::OpenMark))) {
        --first;
    }
    return Waited{first, end - 1, *std::move(command)};
}

// The latest cut in [first, last] from which the lines before it replay, into a started session when `mustStart`,
// played into `session` and `kept`. From `first` on only answers and marks stand, and no command after them takes an
// answer: once the lines before `first` have started the session, an answer after them is left over and the cut stands
// before the first of them. So those lines are played once, however many answers follow; only a journal that has not
// started its session there, which holds no command, is tried cut by cut.
std::optional<std::size_t> latestCut(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
                                     bool mustStart, Session& session, TakeBack& kept)
{
    bool started = false;
    const auto problem = playLines(lines, first, session, kept, &started);
    if (started || (problem && problem->kind != JournalProblem::Kind::EndsInsideACommand)) {
        if (problem) {
            return std::nullopt;
        }
        std::size_t cut = first;
        while (cut < last && !isAnswer(lines[cut])) {
            ++cut;
        }
        return cut;
    }
    for (std::size_t cut = last + 1; cut-- > first;) {
        if (!playLines(lines, cut, session, kept) && (!mustStart || session.sessionStarted())) {
            return cut;
        }
    }
    return std::nullopt;
}

// Writes the journal anew: its lines before `cut`, then a note that the command from there on, which ended the session
// at line `ended`, was taken back, and those lines as comments. Through a file beside it, so that a failure leaves the
// journal as it was.
bool takeBackTheEnd(const std::filesystem::path& path, const std::vector<std::string>& lines, std::size_t cut,
                    std::size_t ended)
{
    std::string text;
    for (std::size_t i = 0; i < cut; ++i) {
        text += lines[i] + '\n';
    }
    text += "# Fortgesetzt: der Befehl mit \"Beenden\" in Zeile " + std::to_string(ended) +
            " ist zurückgenommen, wie mit Strg+Z\n";
    for (std::size_t i = cut; i < lines.size(); ++i) {
        text += "# zurückgenommen: " + lines[i] + '\n';
    }
    std::filesystem::path beside = path;
    beside += ".neu";
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(beside, path, error);
    if (error) {
        std::filesystem::remove(beside, error);
        return false;
    }
    return true;
}

// The journal's lines, without a last one cut short, which `dropped` then names (its line, and the bytes before it).
struct JournalText
{
    std::vector<std::string> lines;
    std::size_t droppedLine = 0;
    std::size_t wholeLength = 0;
};

std::optional<ResumeRefusal> readJournal(const std::filesystem::path& path, JournalText& journal)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return ResumeRefusal{path, 0, "Die Datei lässt sich nicht lesen."};
    }
    std::ostringstream read;
    read << in.rdbuf();
    if (in.bad()) {
        return ResumeRefusal{path, 0, "Die Datei lässt sich nicht zu Ende lesen."};
    }
    const std::string text = std::move(read).str();
    // Every line the journal writes ends with its line end: a last one without it is what a write that broke off left.
    const std::size_t lastEnd = text.rfind('\n');
    journal.wholeLength = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    for (std::size_t start = 0; start < journal.wholeLength;) {
        const std::size_t end = text.find('\n', start);
        journal.lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    if (journal.wholeLength < text.size()) {
        journal.droppedLine = journal.lines.size() + 1;
    }
    return std::nullopt;
}

// Plays the journal's lines into `session` and `kept`; false for `rewritten` when it took back a "Beenden".
std::optional<ResumeRefusal> playJournalLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                                              Session& session, TakeBack& kept, std::optional<PendingCommand>* pending,
                                              bool& rewritten)
{
    if (auto waited = waitingCommand(lines)) {
        // The command's answers stand between the last line that replays and its mark; the answers of the session
        // start may stand there too, so the command begins at the latest of those lines from which the lines before
        // it replay into a started session.
        if (const auto cut = latestCut(lines, waited->begin, waited->mark + 1, true, session, kept)) {
            if (pending != nullptr) {
                PendingCommand command{waited->command, {}};
                CommandError error;
                for (std::size_t i = *cut; i < lines.size(); ++i) {
                    if (isAnswer(lines[i])) {
                        if (const auto answer = Command::parse(withoutReturn(lines[i]), error)) {
                            command.answers.push_back(answer->press());
                        }
                    }
                }
                *pending = std::move(command);
            }
            return std::nullopt;
        }
    }
    const auto problem = playLines(lines, lines.size(), session, kept);
    if (!problem) {
        return std::nullopt;
    }
    if (problem->kind != JournalProblem::Kind::SessionEnded) {
        return ResumeRefusal{path, problem->line, refusalReason(problem->kind)};
    }
    // A session ended by "Beenden" goes on from just before the command that pressed it, as if Ctrl+Z had taken that
    // command back. Its answers stand right before its line; the answers of the session start may stand there too,
    // so the command begins at the latest of those lines from which the lines before it replay.
    const std::size_t command = problem->line - 1;
    std::size_t first = command;
    while (first > 0 && isAnswer(lines[first - 1])) {
        --first;
    }
    if (const auto cut = latestCut(lines, first, command, false, session, kept)) {
        if (!takeBackTheEnd(path, lines, *cut, problem->line)) {
            return ResumeRefusal{
                path, problem->line,
                "Das \"Beenden\" lässt sich nicht zurücknehmen: die Datei lässt sich nicht neu schreiben."};
        }
        rewritten = true;
        return std::nullopt;
    }
    return ResumeRefusal{path, problem->line, refusalReason(problem->kind)};
}

} // namespace

std::optional<ResumeRefusal> resumeJournal(const std::filesystem::path& path, Session& session, TakeBack& kept,
                                           std::optional<PendingCommand>* pending)
{
    // Locked before it is read: a second program's resume would read a journal that this one may rewrite, and then
    // write into the file that the rewrite replaced. A journal that this program writes itself is read as it stands.
    auto& waiting = resumedJournals();
    const std::filesystem::path key = keyOf(path);
    const auto found = waiting.find(key);
    Resumed resumed;
    if (found != waiting.end()) {
        resumed.lock = std::move(found->second.lock);
        waiting.erase(found);
    } else if (!JournalLock::heldHere(path) && !resumed.lock.take(path)) {
        return ResumeRefusal{path, 0, "Ein anderes Fenster von Vantora hat die Sitzung offen.", true};
    }
    JournalText journal;
    if (auto refusal = readJournal(path, journal)) {
        return refusal;
    }
    bool rewritten = false;
    if (auto refusal = playJournalLines(path, journal.lines, session, kept, pending, rewritten)) {
        return refusal;
    }
    if (resumed.lock.held() || !JournalLock::heldHere(path)) {
        resumed.droppedLine = journal.droppedLine;
        if (journal.droppedLine > 0 && !rewritten) {
            resumed.wholeLength = journal.wholeLength;
        }
        waiting[key] = std::move(resumed);
    }
    return std::nullopt;
}

void releaseResumed(const std::filesystem::path& path)
{
    resumedJournals().erase(keyOf(path));
}

std::variant<std::filesystem::path, ResumeRefusal> resumeSession(const std::filesystem::path& folder,
                                                                 const std::optional<std::filesystem::path>& named,
                                                                 Session& session, TakeBack& kept,
                                                                 std::optional<PendingCommand>* pending)
{
    const std::optional<std::filesystem::path> file = named ? named : SessionJournal::latest(folder);
    if (!file) {
        return ResumeRefusal{folder, 0, "Dort liegt keine Sitzung."};
    }
    if (auto refusal = resumeJournal(*file, session, kept, pending)) {
        return *std::move(refusal);
    }
    return *file;
}

} // namespace vantora::script

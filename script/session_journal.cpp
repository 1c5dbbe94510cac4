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
#include <sstream>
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
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/file.h>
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
// same moment only one gets it. Null, with errno set, otherwise.
std::FILE* openNew(const std::filesystem::path& path)
{
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    return fd < 0 ? nullptr : _fdopen(fd, "wb");
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); // NOLINT(*-vararg)
    return fd < 0 ? nullptr : ::fdopen(fd, "wb");
#endif
}

std::FILE* openForAppending(const std::filesystem::path& path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"ab");
#else
    return std::fopen(path.c_str(), "ab");
#endif
}

// Locks the open journal against a second program that would write to it. The lock belongs to the open file, and
// the system lets go of it when the program ends in whatever way, so that a killed program leaves nothing behind that
// blocks the next start. False only when another program holds it; a file system without locks does not stop play.
bool lockForWriting(std::FILE* file)
{
#ifdef _WIN32
    auto* handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); // NOLINT(*-reinterpret-cast)
    // One byte far past the end of any journal, so that reading the journal stays free.
    OVERLAPPED past{};
    past.OffsetHigh = 0x7fffffff;
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &past) != 0 ||
           GetLastError() != ERROR_LOCK_VIOLATION;
#else
    return ::flock(::fileno(file), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
#endif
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

bool SessionJournal::startNew(const std::filesystem::path& folder, std::string_view version)
{
    const std::string stamp = localTimeNow("%Y-%m-%d_%H-%M-%S");
    path_ = folder / (stamp + std::string(Suffix));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail("Der Ordner lässt sich nicht anlegen.");
    }
    // Two sessions started within one second get a number.
    for (int n = 2;; ++n) {
        file_.reset(openNew(path_));
        if (file_ || errno != EEXIST) {
            break;
        }
        path_ = folder / (stamp + '-' + std::to_string(n) + std::string(Suffix));
    }
    if (!file_) {
        return fail(lastError());
    }
    lockForWriting(file_.get()); // a file just made is nobody else's
    return write({journalHeader(version, localTimeNow("%Y-%m-%dT%H:%M:%S"))});
}

bool SessionJournal::continueIn(const std::filesystem::path& path)
{
    path_ = path;
    file_.reset(openForAppending(path));
    if (!file_) {
        return fail(lastError());
    }
    if (!lockForWriting(file_.get())) {
        file_.reset();
        failed_ = true;
        inUse_ = true;
        failure_ = inUseMessage(path_);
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

bool SessionJournal::write(const std::vector<std::string>& lines)
{
    // A journal that failed earlier has said so already.
    if (failed_ || !file_ || lines.empty()) {
        return true;
    }
    for (const std::string& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
            std::fputc('\n', file_.get()) == EOF) {
            return fail(lastError());
        }
    }
    if (std::fflush(file_.get()) != 0) {
        return fail(lastError());
    }
    return true;
}

bool SessionJournal::fail(std::string_view reason)
{
    failed_ = true;
    file_.reset();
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
    std::string where = displayPath(file);
    if (line > 0) {
        where += ", Zeile " + std::to_string(line);
    }
    return "Die Sitzung lässt sich nicht fortsetzen: " + where + ": " + reason +
           "\nEine neue Sitzung beginnt; die Datei bleibt, wie sie ist.";
}

namespace {

// Plays the first `count` lines of a journal into a session of its own; on success hands its state to `session` and
// its kept states to `kept`.
std::optional<JournalProblem> playLines(const std::vector<std::string>& lines, std::size_t count, Session& session,
                                        TakeBack& kept)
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
    if (auto problem = playJournal(in, runner, port)) {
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

} // namespace

std::optional<ResumeRefusal> resumeJournal(const std::filesystem::path& path, Session& session, TakeBack& kept,
                                           std::optional<PendingCommand>* pending)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return ResumeRefusal{path, 0, "Die Datei lässt sich nicht lesen."};
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::move(line));
    }
    if (in.bad()) {
        return ResumeRefusal{path, 0, "Die Datei lässt sich nicht zu Ende lesen."};
    }
    in.close(); // a file still open cannot be replaced on every system
    if (auto waited = waitingCommand(lines)) {
        // The command's answers stand between the last line that replays and its mark; the answers of the session
        // start may stand there too, so the command begins at the latest of those lines from which the lines before
        // it replay into a started session.
        for (std::size_t cut = waited->mark + 1; cut-- > waited->begin;) {
            if (playLines(lines, cut, session, kept) || !session.sessionStarted()) {
                continue;
            }
            if (pending != nullptr) {
                PendingCommand command{waited->command, {}};
                CommandError error;
                for (std::size_t i = cut; i < lines.size(); ++i) {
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
    for (std::size_t cut = command + 1; cut-- > first;) {
        if (playLines(lines, cut, session, kept)) {
            continue;
        }
        if (!takeBackTheEnd(path, lines, cut, problem->line)) {
            return ResumeRefusal{
                path, problem->line,
                "Das \"Beenden\" lässt sich nicht zurücknehmen: die Datei lässt sich nicht neu schreiben."};
        }
        return std::nullopt;
    }
    return ResumeRefusal{path, problem->line, refusalReason(problem->kind)};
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: resuming a journal from any bytes, as `vantora --resume FILE` does. Whatever the file holds, the resume
// either refuses it at a line inside the file with a reason, leaving the file as it was, or resumes it; what it
// resumed, perhaps after taking back a "Beenden" and writing the file anew, is the state that vantora-replay reports
// for the same bytes, and resumes again to the same state, with the same command waiting for its dialog, if one did.
// The last line cut short at each of its bytes, as a write that broke off leaves it, resumes as the journal without
// that line, and the journal then goes on from the line before.
#include "engine/session.h"
#include "engine/take_back.h"
#include "script/session_journal.h"
#include "tests/support/replay_record.h"
#include "tools/replay/run_replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using namespace vantora;

[[noreturn]] void fail(std::string_view what)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// A session that is only resumed: it shows nothing.
class UnseenPort : public SessionPort
{
public:
    DialogButton openDialog(Dialog /*dialog*/, Session& /*session*/) override { return DialogButton::CloseBox; }
    void showError(std::string_view /*message*/) override {}
    void focusInput() override {}
};

struct Resumed
{
    std::optional<script::ResumeRefusal> refusal;
    SessionState state;
    bool started = false;
    std::optional<script::PendingCommand> pending;
};

Resumed resume(const std::filesystem::path& path)
{
    UnseenPort port;
    Session session(port);
    TakeBack kept;
    Resumed resumed;
    resumed.refusal = script::resumeJournal(path, session, kept, &resumed.pending);
    resumed.state = session.state;
    resumed.started = session.sessionStarted();
    return resumed;
}

bool same(const Resumed& a, const Resumed& b)
{
    if (a.refusal.has_value() != b.refusal.has_value()) {
        return false;
    }
    if (a.refusal) {
        return a.refusal->line == b.refusal->line && a.refusal->reason == b.refusal->reason;
    }
    return a.started == b.started && a.state == b.state && a.pending.has_value() == b.pending.has_value() &&
           (!a.pending || a.pending->command.line() == b.pending->command.line());
}

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The lines of the text, its last one counted without its line end.
std::size_t lineCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
           (text.empty() || text.back() == '\n' ? 0 : 1);
}

std::string recordOf(const SessionState& state)
{
    return testing::stateOf(testing::asRecord(state));
}

// The state of vantora-replay's last record of the journal, if it wrote one.
std::optional<std::string> replayedState(const std::filesystem::path& path)
{
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    replay::runReplay({"--format", "jsonl", path.string()}, in, out, err);
    const std::string report = out.str();
    if (report.empty()) {
        return std::nullopt;
    }
    const std::size_t end = report.size() - 1;
    const std::size_t start = report.rfind('\n', end - 1);
    return testing::stateOf(report.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantora-journal-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "journal.vantora";
    put(path, text);

    // What stays of a last line without its line end: nothing.
    const std::size_t wholeLength = text.empty() || text.back() == '\n' ? text.size() : text.rfind('\n') + 1;
    const std::string whole = text.substr(0, wholeLength);

    const Resumed first = resume(path);
    if (first.refusal) {
        if (first.refusal->line == 0 || first.refusal->line > lineCount(whole)) {
            fail("a refusal at no line of the file: " + first.refusal->message());
        }
        if (first.refusal->reason.empty()) {
            fail("a refusal without a reason");
        }
        if (first.started) {
            fail("a refused journal changed the session");
        }
        if (contents(path) != text) {
            fail("a refused journal was changed");
        }
    } else {
        const Resumed again = resume(path);
        if (!same(first, again)) {
            fail("a resumed journal resumes to another state or command the second time");
        }
        // The journal as it now stands (a "Beenden" taken back has rewritten it) plays in vantora-replay to the
        // state resumed; the answers of a command still waiting stand at its end, and no record shows their state.
        if (first.started && !first.pending) {
            const std::string resumedText = contents(path);
            const std::size_t resumedWhole =
                resumedText.empty() || resumedText.back() == '\n' ? resumedText.size() : resumedText.rfind('\n') + 1;
            const std::filesystem::path wholePath = folder / "whole.vantora";
            put(wholePath, std::string_view(resumedText).substr(0, resumedWhole));
            const auto replayed = replayedState(wholePath);
            if (replayed && *replayed != recordOf(first.state)) {
                fail("the resumed state is not vantora-replay's:\n" + recordOf(first.state) + "\n" + *replayed);
            }
        }
    }

    // A write that broke off within the last line: the resume is that of the lines before it.
    if (!whole.empty()) {
        const std::size_t previousEnd = whole.size() < 2 ? std::string::npos : whole.rfind('\n', whole.size() - 2);
        const std::size_t lastStart = previousEnd == std::string::npos ? 0 : previousEnd + 1;
        const std::string before = whole.substr(0, lastStart);
        put(path, before);
        const Resumed expected = resume(path);
        const std::string expectedText = contents(path);
        // Every byte of a short line; of a long one, its first and last bytes and a stride between.
        const std::size_t length = whole.size() - 1 - lastStart;
        const std::size_t stride = std::max<std::size_t>(1, length / 64);
        for (std::size_t cut = 1; cut <= length; cut += cut < 32 || cut + 32 > length ? 1 : stride) {
            put(path, whole.substr(0, lastStart + cut));
            const Resumed cutShort = resume(path);
            if (!same(cutShort, expected)) {
                fail("a last line cut short at byte " + std::to_string(cut) +
                     " does not resume as the lines before it");
            }
        }
        if (!expected.refusal && expectedText == before) {
            // The journal goes on from the line before, the cut one gone.
            script::SessionJournal journal;
            journal.continueIn(path);
            if (journal.failed()) {
                fail("a journal whose last line was cut short does not go on: " + journal.failure());
            }
            if (!journal.write({"7"}) || contents(path) != before + "7\n") {
                fail("a journal whose last line was cut short does not go on from the line before it");
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

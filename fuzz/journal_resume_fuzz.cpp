// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: resuming a journal from any bytes, as `vantora --resume FILE` does. Whatever the file holds, the resume
// either refuses it with a line inside the file and a reason, leaving the file as it was, or resumes it; and what it
// resumed, perhaps after taking back a "Beenden" and writing the file anew, resumes again to the same state, with
// the same command waiting for its dialog, if one did.
#include "engine/session.h"
#include "engine/take_back.h"
#include "script/session_journal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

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

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t lineCount(std::string_view text)
{
    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size(); ++lines) {
        const std::size_t end = text.find('\n', start);
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantora-journal-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "journal.vantora";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    const Resumed first = resume(path);
    if (first.refusal) {
        if (first.refusal->line > lineCount(text)) {
            fail("a refusal names a line after the file's end");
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
        if (again.refusal) {
            fail("a resumed journal is refused the second time: " + again.refusal->message());
        }
        if (again.started != first.started || !(again.state == first.state)) {
            fail("a resumed journal resumes to another state the second time");
        }
        if (again.pending.has_value() != first.pending.has_value() ||
            (first.pending && first.pending->command.line() != again.pending->command.line())) {
            fail("a resumed journal hands back another waiting command the second time");
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

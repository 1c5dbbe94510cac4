// SPDX-License-Identifier: GPL-3.0-or-later
// A program that starts on a journal as the windows do with --resume FILE: resumes it, goes on in it and writes a coup
// to it, or is refused because another program has it. For tests that start several at the same instant.
//   journal_start make FILE COUPS          writes a journal of COUPS coups that ends with "Beenden"
//   journal_start start FILE GO STOP       once GO exists, starts: prints "window" or "refused", and with a window
//                                          keeps the journal until STOP exists
//   journal_start resume FILE              resumes the journal and ends, for timing it
#include "engine/session.h"
#include "engine/take_back.h"
#include "script/command.h"
#include "script/session_journal.h"
#include "script/session_runner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace {

using namespace vantora;

// The player of the journal made: confirms "Fiktiver Verlust", closes every other dialog, and presses "Beenden" in the
// last, noting each press for the journal.
class Player : public SessionPort
{
public:
    script::SessionRunner* runner = nullptr;
    bool ending = false;

    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        DialogButton button = DialogButton::CloseBox;
        if (dialog == Dialog::FiktiverVerlust) {
            button = DialogButton::Ok;
        } else if (ending && dialog == Dialog::BeendenFrage) {
            button = DialogButton::Beenden;
        }
        if (button != DialogButton::CloseBox) {
            session.press(dialog, button);
        }
        runner->notePress(dialog, session.state.Fields, button);
        return button;
    }
    void showError(std::string_view /*message*/) override {}
    void focusInput() override {}
};

// A session that is only resumed: it shows nothing.
class UnseenPort : public SessionPort
{
public:
    DialogButton openDialog(Dialog /*dialog*/, Session& /*session*/) override { return DialogButton::CloseBox; }
    void showError(std::string_view /*message*/) override {}
    void focusInput() override {}
};

int make(const std::filesystem::path& file, int coups)
{
    Player port;
    Session session(port);
    script::SessionRunner runner(session);
    port.runner = &runner;
    runner.setRecording(true);
    runner.startSession();
    for (int coup = 0; coup < coups; ++coup) {
        runner.run(script::Command::coup(std::to_string(coup * 7 % 37)));
    }
    port.ending = true;
    runner.run(script::Command::open(Dialog::BeendenFrage));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << script::journalHeader("test", "2027-01-01T20:00:00") << '\n';
    for (const std::string& line : runner.takeLines()) {
        out << line << '\n';
    }
    return session.ended() && out ? 0 : 1;
}

void waitFor(const std::filesystem::path& file)
{
    while (!std::filesystem::exists(file)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

int start(const std::filesystem::path& file, const std::filesystem::path& go, const std::filesystem::path& stop)
{
    std::puts("ready");
    std::fflush(stdout);
    waitFor(go);
    // As the window's start does it.
    UnseenPort unseen;
    Session session(unseen);
    TakeBack kept;
    const auto outcome = script::resumeSession(file.parent_path(), file, session, kept);
    if (const auto* refusal = std::get_if<script::ResumeRefusal>(&outcome)) {
        std::printf("%s\n", refusal->inUse ? "refused" : refusal->message().c_str());
        return refusal->inUse ? 3 : 4;
    }
    script::SessionJournal journal;
    if (!journal.continueIn(file) && journal.inUse()) {
        std::puts("refused");
        return 3;
    }
    if (journal.failed() || !journal.write({"11"})) {
        std::printf("%s\n", journal.failure().c_str());
        return 4;
    }
    std::puts("window");
    std::fflush(stdout);
    waitFor(stop);
    return 0;
}

int resume(const std::filesystem::path& file)
{
    UnseenPort unseen;
    Session session(unseen);
    TakeBack kept;
    std::optional<script::PendingCommand> pending;
    if (const auto refusal = script::resumeJournal(file, session, kept, &pending)) {
        std::printf("%s\n", refusal->message().c_str());
        return 4;
    }
    std::printf("%lld coups%s\n", static_cast<long long>(session.state.CoupCount),
                pending ? ", a command waiting" : "");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 4) {
        return make(argv[2], std::stoi(argv[3]));
    }
    if (mode == "resume" && argc == 3) {
        return resume(argv[2]);
    }
    if (mode == "start" && argc == 5) {
        return start(argv[2], argv[3], argv[4]);
    }
    std::fputs("usage: journal_start make FILE COUPS | start FILE GO STOP | resume FILE\n", stderr);
    return 2;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's file as every front end writes it: named by the start time and never shared by two sessions, found
// again as the newest, resumed into the state its commands reach, and a failure kept as one message.

#include "engine/session.h"
#include "engine/take_back.h"
#include "script/command.h"
#include "script/session_journal.h"
#include "script/session_runner.h"
#include "tests/script/disk_sync.h"
#include "tests/support/noting_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <variant>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vantora::script {
namespace {

class JournalFolder : public ::testing::Test
{
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vantora-journal-test-" + std::to_string(std::random_device{}())) / "sessions";

    void TearDown() override
    {
        // The resumes that no journal went on in still hold their locks, whose files Windows keeps while they do.
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            releaseResumed(entry->path());
        }
        std::filesystem::remove_all(folder.parent_path());
    }

    static std::string contents(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(JournalFolder, SessionsStartedTogetherGetJournalsOfTheirOwnAndTheNewestIsFoundAgain)
{
    EXPECT_FALSE(SessionJournal::latest(folder)); // not even the folder yet
    SessionJournal first;
    SessionJournal second;
    ASSERT_TRUE(first.startNew(folder, "3.0.0"));
    ASSERT_TRUE(second.startNew(folder, "3.0.0"));
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(first.path().parent_path(), folder);
    EXPECT_EQ(first.path().extension(), ".vantora");
    // Within one second the second is numbered, and is still the newer one.
    if (second.path().stem().string().starts_with(first.path().stem().string())) {
        EXPECT_EQ(second.path().stem(), first.path().stem().string() + "-2");
    }
    EXPECT_EQ(SessionJournal::latest(folder), second.path());

    ASSERT_TRUE(first.write({"5", "17"}));
    const std::string text = contents(first.path());
    EXPECT_TRUE(text.starts_with("# Vantora 3.0.0 session started ")) << text;
    EXPECT_TRUE(text.ends_with("\n5\n17\n")) << text;
}

TEST_F(JournalFolder, AJournalIsWrittenByOneProgramAtATime)
{
    SessionJournal running;
    ASSERT_TRUE(running.startNew(folder, "3.0.0"));
    SessionJournal second;
    EXPECT_FALSE(second.continueIn(running.path()));
    EXPECT_TRUE(second.inUse());
    EXPECT_NE(second.failure().find(displayPath(running.path())), std::string::npos) << second.failure();
    EXPECT_NE(second.failure().find("schon in einem anderen Fenster"), std::string::npos) << second.failure();
    EXPECT_TRUE(second.write({"5"})); // writes nothing, and says nothing more
    ASSERT_TRUE(running.write({"17"}));

    // Once the program that had it ends, the next one takes it, and only that one.
    const std::filesystem::path path = running.path();
    running = SessionJournal();
    SessionJournal resumed;
    ASSERT_TRUE(resumed.continueIn(path));
    EXPECT_FALSE(resumed.inUse());
    SessionJournal third;
    EXPECT_FALSE(third.continueIn(path));
    EXPECT_TRUE(contents(path).ends_with("\n17\n"));
}

#ifndef _WIN32
TEST_F(JournalFolder, AKilledProgramLeavesNoLockBehind)
{
    SessionJournal first;
    ASSERT_TRUE(first.startNew(folder, "3.0.0"));
    const std::filesystem::path path = first.path();
    first = SessionJournal();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SessionJournal held;
        if (held.continueIn(path) && held.write({"5"})) {
            ::raise(SIGKILL);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL); // it held the journal, wrote to it and was killed
    EXPECT_TRUE(contents(path).ends_with("\n5\n"));
    SessionJournal next;
    EXPECT_TRUE(next.continueIn(path));
}
#endif

TEST_F(JournalFolder, AResumedSessionGoesOnInItsJournal)
{
    testing::NotingPort port;
    Session session(port);
    SessionRunner runner(session);
    port.runner = &runner;
    SessionJournal journal;
    ASSERT_TRUE(journal.startNew(folder, "3.0.0"));
    runner.setJournal(&journal);
    port.answer(Dialog::FiktiverVerlust, {DialogButton::Ok, "990", std::nullopt});
    runner.startSession();
    ASSERT_TRUE(runner.flush());
    for (const char* coup : {"17", "5", "x"}) {
        runner.enterCoup(coup);
        ASSERT_TRUE(runner.flush());
    }

    testing::FakePort otherPort;
    Session resumed(otherPort);
    TakeBack kept;
    const auto outcome = resumeSession(folder, std::nullopt, resumed, kept);
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(outcome)) << std::get<ResumeRefusal>(outcome).message();
    EXPECT_EQ(std::get<std::filesystem::path>(outcome), journal.path());
    EXPECT_TRUE(resumed.state == session.state);
    EXPECT_TRUE(otherPort.opened.empty());
    EXPECT_EQ(kept.size(), runner.kept().size());
}

TEST_F(JournalFolder, ResumeRefusesWhatDoesNotReplayAndSaysWhy)
{
    std::filesystem::create_directories(folder);
    testing::FakePort port;
    Session session(port);
    TakeBack kept;
    const auto refusalOf = [&](const std::optional<std::filesystem::path>& named) {
        const auto outcome = resumeSession(folder, named, session, kept);
        EXPECT_TRUE(std::holds_alternative<ResumeRefusal>(outcome));
        return std::holds_alternative<ResumeRefusal>(outcome) ? std::get<ResumeRefusal>(outcome) : ResumeRefusal{};
    };
    const ResumeRefusal none = refusalOf(std::nullopt);
    EXPECT_EQ(none.message(),
              "Die Sitzung lässt sich nicht fortsetzen: " + displayPath(folder) +
                  ": Dort liegt keine Sitzung.\nEine neue Sitzung beginnt; die Datei bleibt, wie sie ist.");
    EXPECT_EQ(refusalOf(folder / "missing.vantora").reason, "Die Datei lässt sich nicht lesen.");

    const auto damaged = folder / "damaged.vantora";
    const std::string text = "# Vantora 3.0.0\n:answer fiktiver-verlust \"1000\" ok\n5\n:frobnicate\n";
    std::ofstream(damaged, std::ios::binary) << text;
    const ResumeRefusal refusal = refusalOf(damaged);
    EXPECT_EQ(refusal.line, 4U);
    EXPECT_TRUE(refusal.message().find(displayPath(damaged) + ", Zeile 4: ") != std::string::npos) << refusal.message();
    EXPECT_FALSE(session.sessionStarted());
    EXPECT_EQ(contents(damaged), text);
}

// Whatever "Beenden" ended the session, a resume goes on from just before the command that pressed it, as Ctrl+Z
// would have taken that command back, and the journal says so and keeps the lines taken back as comments.
TEST_F(JournalFolder, ASessionEndedByBeendenGoesOnFromJustBeforeIt)
{
    struct Ending
    {
        const char* name;
        std::vector<const char*> coups; // before the ending command
        bool byLossLimit;               // else by the menu's "Beenden?"
    };
    const std::vector<Ending> endings{
        {"Beenden? as the first command", {}, false},
        {"Beenden? after two coups", {"5", "17"}, false},
        {"Verlustbegrenzung inside a coup", {"1", "2", "3", "4", "5"}, true},
    };
    std::filesystem::create_directories(folder);
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        testing::NotingPort port;
        Session session(port);
        SessionRunner runner(session);
        port.runner = &runner;
        runner.setRecording(true);
        port.answer(Dialog::FiktiverVerlust, {DialogButton::Ok, "1000", std::nullopt});
        runner.startSession();
        if (ending.byLossLimit) {
            port.answer(Dialog::Hub, {DialogButton::Ok, "0", "50"});
            runner.run(Command::open(Dialog::Hub));
        }
        for (const char* coup : ending.coups) {
            runner.run(Command::coup(coup));
        }
        const SessionState before = session.state;
        if (ending.byLossLimit) {
            port.answer(Dialog::Verlustbegrenzung, {DialogButton::Beenden, std::nullopt, std::nullopt});
            runner.run(Command::coup("6"));
        } else {
            port.answer(Dialog::BeendenFrage, {DialogButton::Beenden, std::nullopt, std::nullopt});
            runner.run(Command::open(Dialog::BeendenFrage));
        }
        ASSERT_TRUE(session.ended());
        const auto path = folder / ("ended-" + std::to_string(&ending - endings.data()) + ".vantora");
        std::string journal = "# Vantora 3.0.0 session started\n";
        for (const std::string& line : runner.takeLines()) {
            journal += line + "\n";
        }
        std::ofstream(path, std::ios::binary) << journal;
        const auto same = [&](const Session& resumed) {
            const SessionState& st = resumed.state;
            return st.CoupCount == before.CoupCount && st.Balance == before.Balance &&
                   st.LowerLimit == before.LowerLimit && st.Display.HistoryColumn == before.Display.HistoryColumn &&
                   !resumed.ended() && resumed.sessionStarted();
        };

        testing::FakePort resumedPort;
        Session resumed(resumedPort);
        TakeBack kept;
        const auto outcome = resumeSession(folder, path, resumed, kept);
        ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(outcome))
            << std::get<ResumeRefusal>(outcome).message();
        EXPECT_TRUE(same(resumed));
        const std::string text = contents(path);
        EXPECT_NE(text.find("# Fortgesetzt: der Befehl mit \"Beenden\" in Zeile "), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(ending.byLossLimit ? "# zurückgenommen: :answer verlustbegrenzung beenden\n"
                                                        "# zurückgenommen: 6\n"
                                                      : "# zurückgenommen: :answer beenden beenden\n"
                                                        "# zurückgenommen: :open beenden\n"))
            << text;

        // The journal goes on from there, and resumes again with what came after.
        SessionJournal goesOn;
        ASSERT_TRUE(goesOn.continueIn(path));
        ASSERT_TRUE(goesOn.write({":reset"}));
        goesOn = SessionJournal();
        Session again(resumedPort);
        TakeBack keptAgain;
        const auto refusal = resumeJournal(path, again, keptAgain);
        ASSERT_FALSE(refusal) << refusal->message();
        EXPECT_EQ(again.state.CoupCount, before.CoupCount);
        EXPECT_EQ(again.state.CoupStake, 0);
        EXPECT_EQ(keptAgain.size(), kept.size() + 1);
    }
}

// A journal whose program ended while a dialog of a command waited plays to just before that command and hands it
// back with the answers its dialogs had been given; the answers of the session start stay the start's.
TEST_F(JournalFolder, ACommandWhoseDialogWaitedIsHandedBack)
{
    struct Waiting
    {
        const char* name;
        std::string tail; // after the session start's answer
        std::string command;
        std::vector<std::string> answers;
        int coupsBefore;
    };
    const std::vector<Waiting> rows{
        {"the first command's dialog", "# offen: :open hub\n", ":open hub", {}, 0},
        {"a dialog inside a dialog of a coup",
         "5\n# offen: 17\n:answer verlustbegrenzung weiterspielen\n# offen: 17\n",
         "17",
         {":answer verlustbegrenzung weiterspielen"},
         1},
    };
    std::filesystem::create_directories(folder);
    for (const Waiting& row : rows) {
        SCOPED_TRACE(row.name);
        const auto path = folder / "waited.vantora";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "# Vantora 3.0.0\n:answer fiktiver-verlust \"1000\" ok\n" + row.tail;
        testing::FakePort port;
        Session session(port);
        TakeBack kept;
        std::optional<PendingCommand> pending;
        const auto refusal = resumeJournal(path, session, kept, &pending);
        ASSERT_FALSE(refusal) << refusal->message();
        ASSERT_TRUE(pending);
        EXPECT_EQ(pending->command.line(), row.command);
        std::vector<std::string> answers;
        for (const Answer& answer : pending->answers) {
            answers.push_back(Command::answer(answer).line());
        }
        EXPECT_EQ(answers, row.answers);
        EXPECT_TRUE(session.sessionStarted());
        EXPECT_EQ(session.state.CoupCount, row.coupsBefore);
    }
}

#ifndef _WIN32
// A disk that fills in the middle of a command's lines: the file ends on the last whole line, so that a resume neither
// sees half a coup nor joins the next one to it, and the player is told as for any failure.
TEST_F(JournalFolder, AWriteThatBreaksOffLeavesTheFileOnItsLastWholeLine)
{
    // In a program of its own, whose limit of a file's size stands for the disk.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SessionJournal journal;
        const bool started = journal.startNew(folder, "3.0.0") && journal.write({"5"});
        // Room for "3" of "36" and no more, as on a disk that is full.
        std::signal(SIGXFSZ, SIG_IGN);
        const auto size = std::filesystem::file_size(journal.path());
        const rlimit limit{size + 1, size + 1};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool failedNow = !journal.write({":answer fiktiver-verlust \"1000\" ok", "36"});
        const bool toldOnce =
            journal.failure().ends_with("\nDas Spiel geht ohne Protokoll weiter.") && journal.write({"7"});
        ::_exit(started && failedNow && toldOnce ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto path = SessionJournal::latest(folder);
    ASSERT_TRUE(path);
    const std::string text = contents(*path);
    EXPECT_TRUE(text.starts_with("# Vantora 3.0.0 session started ") && text.ends_with("\n5\n") &&
                std::count(text.begin(), text.end(), '\n') == 2)
        << text;
}

// The lines are in the file at once and handed to the disk later, by makeDurable() or by the next write before its own
// lines: a disk that fails then loses the lines it did not take, the file is cut back to those it took, and the
// player is told once, whichever call found it.
TEST_F(JournalFolder, AHandOverThatFailsCutsBackToTheLinesTheDiskTook)
{
    struct Found
    {
        const char* name;
        bool (*by)(SessionJournal&);
    };
    const std::vector<Found> rows{
        {"by makeDurable()", [](SessionJournal& journal) { return journal.makeDurable(); }},
        {"by the next write", [](SessionJournal& journal) { return journal.write({"7"}); }},
    };
    for (const Found& row : rows) {
        SCOPED_TRACE(row.name);
        const DiskSync::Watch watch;
        std::filesystem::remove_all(folder);
        SessionJournal journal;
        ASSERT_TRUE(journal.startNew(folder, "3.0.0"));
        EXPECT_TRUE(journal.durable());
        DiskSync::calls = 0;
        ASSERT_TRUE(journal.write({"5"}));
        EXPECT_FALSE(journal.durable());
        EXPECT_EQ(DiskSync::calls, 0);
        EXPECT_TRUE(contents(journal.path()).ends_with("\n5\n"));
        EXPECT_TRUE(journal.makeDurable());
        EXPECT_EQ(DiskSync::calls, 1);
        const std::string took = contents(journal.path());
        ASSERT_TRUE(journal.write({":answer fiktiver-verlust \"1000\" ok", "36"}));
        DiskSync::failures = 1;
        EXPECT_FALSE(row.by(journal));
        EXPECT_TRUE(journal.failed());
        EXPECT_EQ(journal.failure(), SessionJournal::failureMessage(journal.path(), "Input/output error"));
        EXPECT_EQ(contents(journal.path()), took);
        EXPECT_TRUE(journal.write({"9"}) && journal.makeDurable()); // told once, and nothing more written
        EXPECT_EQ(contents(journal.path()), took);
    }
}
#endif

// A last line without its line end is what a write that broke off left: the resume goes on from the line before it,
// the file is cut back to that line before the next command joins it, and the player is told which line went.
TEST_F(JournalFolder, AResumeDropsALastLineCutShortAndSaysSo)
{
    struct Cut
    {
        const char* name;
        std::string whole; // the lines that stay
        std::string cut;   // the last line, without its line end
        int coups;
        bool pending;
    };
    const std::string start = "# Vantora 3.0.0\n:answer fiktiver-verlust \"1000\" ok\n5\n";
    const std::vector<Cut> cuts{
        {"the first digit of 36", start, "3", 1, false},
        {"a press in a waiting dialog", start + "# offen: 17\n", ":answer verlustbegrenz", 1, true},
        {"the mark of a waiting dialog", start, "# off", 1, false},
    };
    std::filesystem::create_directories(folder);
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const auto path = folder / "cut.vantora";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << cut.whole + cut.cut;
        testing::FakePort port;
        Session session(port);
        TakeBack kept;
        std::optional<PendingCommand> pending;
        const auto refusal = resumeJournal(path, session, kept, &pending);
        ASSERT_FALSE(refusal) << refusal->message();
        EXPECT_EQ(session.state.CoupCount, cut.coups);
        EXPECT_EQ(pending.has_value(), cut.pending);
        EXPECT_EQ(contents(path), cut.whole + cut.cut); // untouched until the journal goes on

        SessionJournal journal;
        EXPECT_FALSE(journal.continueIn(path));
        EXPECT_FALSE(journal.failed());
        const std::string line = "Zeile " + std::to_string(std::count(cut.whole.begin(), cut.whole.end(), '\n') + 1);
        EXPECT_NE(journal.failure().find(line + " der Sitzung " + displayPath(path)), std::string::npos)
            << journal.failure();
        EXPECT_EQ(contents(path), cut.whole);
        ASSERT_TRUE(journal.write({"7"}));
        EXPECT_EQ(contents(path), cut.whole + "7\n");
    }
}

// A journal removed, cut short or replaced while its program runs is found at the next write, which writes the whole
// session anew, says so once, and goes on.
TEST_F(JournalFolder, AJournalLostUnderTheProgramIsWrittenAnewAndTold)
{
    struct Loss
    {
        const char* name;
        const char* told;
        void (*lose)(const std::filesystem::path&);
    };
    const std::vector<Loss> losses{
        {"cut short", " wurde gekürzt, ",
         [](const std::filesystem::path& path) { std::filesystem::resize_file(path, 10); }},
#ifndef _WIN32
        // Windows removes no file that a program holds open.
        {"removed", " wurde entfernt, ", [](const std::filesystem::path& path) { std::filesystem::remove(path); }},
        {"its folder removed", " wurde entfernt, ",
         [](const std::filesystem::path& path) { std::filesystem::remove_all(path.parent_path()); }},
        {"replaced", " wurde durch eine andere Datei ersetzt, ",
         [](const std::filesystem::path& path) {
             std::filesystem::remove(path);
             std::ofstream(path, std::ios::binary) << "# an old copy\n5\n";
         }},
#endif
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        SessionJournal journal;
        ASSERT_TRUE(journal.startNew(folder, "3.0.0"));
        ASSERT_TRUE(journal.write({":answer fiktiver-verlust \"1000\" ok", "5"}));
        ASSERT_TRUE(journal.write({"17"}));
        const std::string before = contents(journal.path());
        loss.lose(journal.path());
        EXPECT_FALSE(journal.write({"8"}));
        EXPECT_FALSE(journal.failed());
        EXPECT_NE(journal.failure().find(displayPath(journal.path()) + loss.told), std::string::npos)
            << journal.failure();
        EXPECT_EQ(contents(journal.path()), before + "8\n");
        EXPECT_TRUE(journal.write({"9"})); // told once
        EXPECT_EQ(contents(journal.path()), before + "8\n9\n");
        const std::filesystem::path path = journal.path();
        journal = SessionJournal();
        std::filesystem::remove(path);
    }
}

// However many answers stand before a waiting command's mark, the resume plays the journal's commands once: it takes
// about what a journal without those answers takes.
TEST_F(JournalFolder, AResumeCostsTheSameHoweverManyAnswersWait)
{
    std::filesystem::create_directories(folder);
    // An evening of coups with the dialogs they opened, as a window writes it.
    testing::NotingPort port;
    Session session(port);
    SessionRunner runner(session);
    port.runner = &runner;
    runner.setRecording(true);
    runner.startSession();
    for (int coup = 0; coup < 20'000; ++coup) {
        runner.run(Command::coup(std::to_string(coup * 7 % 37)));
    }
    std::string coups = "# Vantora 3.0.0\n";
    for (const std::string& line : runner.takeLines()) {
        coups += line + "\n";
    }
    std::string answers = coups + "# offen: 17\n";
    for (int answer = 0; answer < 300; ++answer) {
        answers += ":answer verlustbegrenzung weiterspielen\n";
    }
    answers += "# offen: 17\n";
    const auto timeOf = [&](const std::string& text, const char* name) {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        testing::FakePort unseen;
        Session resumed(unseen);
        TakeBack kept;
        std::optional<PendingCommand> pending;
        const auto begin = std::chrono::steady_clock::now();
        const auto refusal = resumeJournal(path, resumed, kept, &pending);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        EXPECT_FALSE(refusal) << refusal->message();
        EXPECT_TRUE(resumed.state == session.state);
        return took.count();
    };
    double plain = 0;
    double waiting = 0;
    for (int round = 0; round < 3; ++round) {
        plain += timeOf(coups, "plain.vantora");
        waiting += timeOf(answers, "answers.vantora");
    }
    EXPECT_LT(waiting, 3 * plain) << waiting << " s against " << plain << " s";
}

TEST_F(JournalFolder, AJournalThatCannotBeMadeSaysWhyOnce)
{
    // The folder cannot be made where a file stands.
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "in the way";
    SessionJournal journal;
    EXPECT_FALSE(journal.startNew(folder, "3.0.0"));
    EXPECT_TRUE(journal.failed());
    EXPECT_TRUE(journal.failure().starts_with("Das Sitzungsprotokoll " + displayPath(folder)));
    EXPECT_TRUE(journal.failure().ends_with(
        " lässt sich nicht schreiben: Der Ordner lässt sich nicht anlegen.\nDas Spiel geht ohne Protokoll weiter."))
        << journal.failure();
    // Later writes neither fail again nor write anything.
    EXPECT_TRUE(journal.write({"5"}));
}

} // namespace
} // namespace vantora::script

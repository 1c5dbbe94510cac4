// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a session played through the real window: its replay by vantora-replay gives, record by record,
// the states the window showed; Ctrl+Z takes back what the window showed before; a resumed session starts in the
// state the first one reached and goes on in the same file; a journal that does not replay is refused and left as
// it was.

#include "script/session_journal.h"
#include "tests/support/real_program.h"
#include "tests/support/replay_record.h"
#include "tools/replay/jsonl_writer.h"
#include "tools/replay/output_buffer.h"
#include "tools/replay/run_replay.h"
#include "ui/journal_messages.h"
#include "ui/session_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <optional>
#include <sstream>
#include <variant>

namespace vantora::ui {
namespace {

using testing::press;
using testing::RealProgram;
using testing::type;
using vantora::testing::asRecord;
using vantora::testing::stateOf;

struct Program : RealProgram
{
    script::SessionJournal journal;
    std::vector<SessionState> states; // the window's state after each command

    void enter(const QString& coup)
    {
        input()->setFocus();
        input()->selectAll();
        QTest::keyClicks(input(), coup);
        QTest::keyClick(input(), Qt::Key_Return);
        states.push_back(session.state);
    }
    void click(const char* name)
    {
        QTest::mouseClick(window.findChild<QAbstractButton*>(name), Qt::LeftButton);
        if (qobject_cast<QPushButton*>(window.findChild<QAbstractButton*>(name)) != nullptr) {
            states.push_back(session.state);
        }
    }
    void menu(const QString& text)
    {
        command(text);
        states.push_back(session.state);
    }
    void undo()
    {
        input()->setFocus();
        QTest::keyClick(input(), Qt::Key_Z, Qt::ControlModifier);
    }
};

// Replays the journal with vantora-replay and returns the records of the window's commands (not those of :games,
// which the window writes when a check box changed before a command).
std::vector<std::string> replayed(const QString& path, int& status)
{
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    status = replay::runReplay({"--format", "jsonl", path.toStdString()}, in, out, err);
    std::vector<std::string> records;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"input\":\":games") == std::string::npos) {
            records.push_back(stateOf(line));
        }
    }
    return records;
}

QString fieldText(QWidget& dialog, const char* field)
{
    return dialog.findChild<QLineEdit*>(field)->text();
}

class JournalTest : public QObject
{
    Q_OBJECT

    QTemporaryDir data;

private slots:
    void initTestCase()
    {
        QVERIFY(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        QVERIFY(QString::fromStdString(journalFolder().string()).startsWith(data.path()));
    }

    void replayGivesTheWindowsStatesAndResumeGoesOn()
    {
        QString path;
        SessionState last;
        std::vector<SessionState> states;
        {
            Program p;
            QVERIFY(p.journal.startNew(journalFolder(), "3.0.0"));
            p.window.setJournal(&p.journal);
            path = QString::fromStdString(p.journal.path().string());
            // The session start: a play-start threshold of 990 typed into "Fiktiver Verlust".
            p.driver.then([](QWidget& d) {
                type(d, "playStartField", QStringLiteral("990"));
                press(d, "okButton");
            });
            QVERIFY(p.start());
            p.click("sleeperGame");
            for (const char* coup : {"1", "2", "3", "4", "5", "x", "", "6"}) {
                p.enter(QString::fromLatin1(coup));
            }
            // "Hub ein": a first OK that fails, then one with a win goal of 5.
            p.driver.then([](QWidget& d) {
                type(d, "maxLossField", QStringLiteral("5 0"));
                press(d, "okButton");
                type(d, "maxLossField", QStringLiteral("50"));
                type(d, "winGoalField", QStringLiteral("5"));
                press(d, "okButton");
            });
            p.driver.then([](QWidget& box) { box.close(); }); // the error message
            p.click("hubButton");
            // Coups until the win goal is passed; its dialog "Weiterspielen", and whatever else opens is closed.
            p.driver.then([](QWidget& d) {
                if (d.findChild<QPushButton*>("weiterspielenButton") != nullptr) {
                    press(d, "weiterspielenButton");
                } else {
                    d.close();
                }
            });
            for (const char* coup : {"3", "2", "1", "0", "36", "1", "2", "3", "4", "5", "6", "7"}) {
                p.enter(QString::fromLatin1(coup));
            }
            QVERIFY2(p.driver.shown.contains(QStringLiteral("Beenden mit Gewinn")),
                     qPrintable(p.driver.shown.join(',')));
            p.click("resetButton");
            p.enter(QStringLiteral("23"));
            p.enter(QStringLiteral("17"));
            // Ctrl+Z: first the input's own typing, then two coups.
            QTest::keyClicks(p.input(), QStringLiteral("9"));
            p.undo();
            QCOMPARE(p.input()->text(), QString());
            QCOMPARE(p.session.state.CoupCount, p.states.back().CoupCount);
            const SessionState beforeTwo = p.states[p.states.size() - 3];
            p.undo();
            p.states.push_back(p.session.state);
            p.undo();
            p.states.push_back(p.session.state);
            SessionState expected = beforeTwo;
            expected.InputBox.clear(); // empty for the next coup, not the "23" taken back
            QVERIFY(p.session.state == expected);
            QCOMPARE(p.input()->text(), QString());
            // Typed into the input after the take-back, "32" is the coup played.
            QTest::keyClicks(p.input(), QStringLiteral("32"));
            QTest::keyClick(p.input(), Qt::Key_Return);
            p.states.push_back(p.session.state);
            QCOMPARE(p.window.findChild<QLabel*>("historyCell1")->text(), QStringLiteral("32"));
            // Its lines are in the file at once, and handed to the disk once the window has painted the coup.
            QVERIFY(!p.journal.durable());
            QTRY_VERIFY(p.journal.durable());
            states = p.states;
            last = p.session.state;
        }

        int status = -1;
        const auto records = replayed(path, status);
        QCOMPARE(status, 1); // the failed entries
        QCOMPARE(records.size(), states.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            QVERIFY2(records[i] == stateOf(asRecord(states[i])),
                     qPrintable(QStringLiteral("command %1:\n%2\n%3")
                                    .arg(i)
                                    .arg(QString::fromStdString(records[i]),
                                         QString::fromStdString(stateOf(asRecord(states[i]))))));
        }

        // Resumed: the state reached, without the session start's dialog, and the journal goes on in the file.
        Program resumed;
        QVERIFY(!script::resumeJournal(toPath(path), resumed.session, resumed.window.kept()));
        QVERIFY(resumed.session.state == last);
        QVERIFY(resumed.journal.continueIn(toPath(path)));
        resumed.window.setJournal(&resumed.journal);
        QVERIFY(resumed.start());
        QCOMPARE(resumed.driver.shown, QStringList());
        resumed.undo(); // takes back "32", kept across the restart
        resumed.enter(QStringLiteral("31"));
        const auto more = replayed(path, status);
        QCOMPARE(more.size(), states.size() + 2);
        QCOMPARE(more.back(), stateOf(asRecord(resumed.session.state)));
    }

    // A program killed while a dialog of a cycle waits loses nothing: its journal, as it stood then, resumes into the
    // cycle run again to that dialog, which opens again as it was; answered as before, the session is the same.
    void aKillWhileADialogOfACycleWaitsLosesNothing()
    {
        const std::filesystem::path killed = toPath(data.filePath(QStringLiteral("killed.vantora")));
        SessionState finished;
        QStringList shownThen;
        QStringList fieldsThen;
        {
            Program p;
            QVERIFY(p.journal.startNew(journalFolder(), "3.0.0"));
            p.window.setJournal(&p.journal);
            QVERIFY(p.startConfirmed());
            p.driver.then([](QWidget& hub) {
                type(hub, "maxLossField", QStringLiteral("0"));
                press(hub, "okButton");
            });
            p.click("hubButton");
            // The loss limit, then the Hub inside it; the journal is taken as it stands while the Hub waits.
            p.driver.then([](QWidget& limit) { press(limit, "weiterspielenButton"); });
            p.driver.then([&](QWidget& hub) {
                std::filesystem::copy_file(p.journal.path(), killed);
                fieldsThen = QStringList{p.session.state.Fields.MaxLossField.text().c_str(),
                                         p.session.state.Fields.WinGoalField.text().c_str()};
                press(hub, "okButton");
            });
            for (int coup = 1; coup <= 12 && !p.driver.shown.contains(QStringLiteral("Verlustbegrenzung")); ++coup) {
                p.enter(QString::number(coup));
            }
            shownThen = p.driver.shown;
            finished = p.session.state;
        }
        QCOMPARE(shownThen, (QStringList{"Fiktiver Verlust", "Hub", "Verlustbegrenzung", "Hub"}));

        Program resumed;
        std::optional<script::PendingCommand> pending;
        const auto outcome =
            script::resumeSession(journalFolder(), killed, resumed.session, resumed.window.kept(), &pending);
        QVERIFY(std::holds_alternative<std::filesystem::path>(outcome));
        QVERIFY(pending.has_value());
        QVERIFY(resumed.journal.continueIn(killed));
        resumed.window.setJournal(&resumed.journal);
        resumed.window.setPending(*pending);
        QStringList fieldsAgain;
        QString limitFocus;
        bool limitBeneath = false;
        QString hubFocus;
        resumed.driver.then([&](QWidget& limit) {
            limitFocus = limit.focusWidget() != nullptr ? limit.focusWidget()->objectName() : QString();
        });
        resumed.driver.then([&](QWidget& hub) {
            fieldsAgain = QStringList{fieldText(hub, "maxLossField"), fieldText(hub, "winGoalField")};
            limitBeneath = resumed.port.dialog(Dialog::Verlustbegrenzung).isVisible();
            hubFocus = hub.focusWidget() != nullptr ? hub.focusWidget()->objectName() : QString();
            press(hub, "okButton");
        });
        QVERIFY(resumed.start());
        // The screen as it stood: the limit, answered before the kill, with the focus on the button that opened the
        // Hub, and the Hub that waited on top of it, its fields as they were and the focus on its first field.
        QCOMPARE(resumed.driver.shown, (QStringList{"Verlustbegrenzung", "Hub"}));
        QCOMPARE(limitFocus, QStringLiteral("weiterspielenButton"));
        QVERIFY(limitBeneath);
        QCOMPARE(hubFocus, QStringLiteral("maxLossField"));
        QVERIFY(!resumed.port.dialog(Dialog::Verlustbegrenzung).isVisible());
        QCOMPARE(fieldsAgain, fieldsThen);
        QVERIFY(resumed.session.state == finished);

        // And the journal now holds the whole cycle: resumed once more, it gives the same state.
        Program again;
        resumed.journal = script::SessionJournal();
        QVERIFY(!script::resumeJournal(killed, again.session, again.window.kept()));
        QVERIFY(again.session.state == finished);
    }

    void aJournalThatDoesNotReplayIsRefusedAndLeftAsItWas()
    {
        const QString path = data.filePath(QStringLiteral("damaged.vantora"));
        const QByteArray text = "# Vantora 3.0.0\n:answer fiktiver-verlust \"1000\" ok\n5\n:frobnicate\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        Program p;
        const auto refusal = script::resumeJournal(toPath(path), p.session, p.window.kept());
        QVERIFY(refusal);
        QCOMPARE(refusal->line, std::size_t{4});
        QCOMPARE(QString::fromStdString(refusal->file.string()), path);
        QCOMPARE(refusal->reason, "Die Zeile gehört nicht zu einem Sitzungsprotokoll.");
        QCOMPARE(refusal->message(),
                 "Die Sitzung lässt sich nicht fortsetzen: " + path.toStdString() +
                     ", Zeile 4: Die Zeile gehört nicht zu einem Sitzungsprotokoll.\nEine neue Sitzung beginnt; die "
                     "Datei bleibt, wie sie ist.");
        QVERIFY(!p.session.sessionStarted());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    void aJournalThatCannotBeWrittenSaysSoOnceAndPlayGoesOn()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        const auto before = p.driver.shown.size();
        // A full disk: every write fails.
        QVERIFY(p.journal.continueIn("/dev/full"));
        p.window.setJournal(&p.journal);
        p.enter(QStringLiteral("5"));
        p.enter(QStringLiteral("6"));
        p.enter(QStringLiteral("7"));
        QCOMPARE(p.session.state.CoupCount, 3);
        QVERIFY(p.journal.failed());
        QCOMPARE(p.driver.shown.size(), before + 1);
    }
};

} // namespace
} // namespace vantora::ui

QTEST_MAIN(vantora::ui::JournalTest)
#include "journal_test.moc"

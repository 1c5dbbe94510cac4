// SPDX-License-Identifier: GPL-3.0-or-later
// One evening played through the Qt window, as tests/win32/same_evening.sh plays it through the Windows window too:
// the session start, a check box, coups with a win and a failed entry, a dialog from the menu, Ctrl+Z. Its journal
// goes into the folder $VANTORA_EVENING_FOLDER (else a temporary one) and resumes to the state the window reached.

#include "script/session_journal.h"
#include "tests/support/real_program.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace vantora::ui {
namespace {

using testing::press;
using testing::RealProgram;
using testing::type;

class SameEvening : public QObject
{
    Q_OBJECT

private slots:
    void playedInTheQtWindow()
    {
        QTemporaryDir temporary;
        const QByteArray named = qgetenv("VANTORA_EVENING_FOLDER");
        const std::filesystem::path folder =
            std::filesystem::path(named.isEmpty() ? temporary.path().toStdString() : named.toStdString());
        RealProgram p;
        script::SessionJournal journal;
        QVERIFY(journal.startNew(folder, "3.0.0"));
        p.window.setJournal(&journal);
        auto enter = [&p](const char* coup) {
            p.input()->setFocus();
            p.input()->selectAll();
            QTest::keyClicks(p.input(), QString::fromLatin1(coup));
            QTest::keyClick(p.input(), Qt::Key_Return);
        };

        p.driver.then([](QWidget& d) {
            type(d, "playStartField", QStringLiteral("900"));
            press(d, "okButton");
        });
        QVERIFY(p.start());
        QTest::mouseClick(p.window.findChild<QCheckBox*>("sleeperGame"), Qt::LeftButton);
        for (const char* coup : {"1", "2", "3", "4", "5"}) {
            enter(coup);
        }
        p.driver.then([](QWidget& d) { press(d, "okButton"); }); // "Fiktiver Verlust" again after the win
        enter("3");
        p.driver.then([](QWidget& box) { box.close(); }); // the error message
        enter("abc");
        p.driver.then([](QWidget& d) {
            type(d, "startBalanceField", QStringLiteral("2000"));
            press(d, "okButton");
        });
        p.command(QStringLiteral("1. Anfangssaldo eingeben"));
        enter("17");
        p.input()->setFocus();
        QTest::keyClick(p.input(), Qt::Key_Z, Qt::ControlModifier);
        enter("8");
        QCOMPARE(p.driver.shown, (QStringList{QStringLiteral("Fiktiver Verlust"), QStringLiteral("Fiktiver Verlust"),
                                              p.port.applicationTitle(), QStringLiteral("Anfangssaldo")}));
        QCOMPARE(p.session.state.CoupCount, 8);
        QCOMPARE(p.session.state.StartBalance, 2000);

        RealProgram resumed;
        QVERIFY(!script::resumeJournal(journal.path(), resumed.session, resumed.window.kept()));
        QVERIFY(resumed.session.state == p.session.state);
    }
};

} // namespace
} // namespace vantora::ui

QTEST_MAIN(vantora::ui::SameEvening)
#include "same_evening.moc"

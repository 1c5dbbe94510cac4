// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile texts typed into the coup input and into every dialog field, through the real modal path: each must bring
// up exactly one error message box whose text is the message with the typed text shown literally, as plain text,
// and must change nothing but what a failed entry changes. Values just inside the 32-bit range go through.

#include "tests/support/real_program.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

namespace vantora::ui {
namespace {

using testing::ModalDriver;
using testing::RealProgram;

// Texts that the strict integer conversion must refuse, from every corner: blanks, signs and prefixes without a
// number, markup, format directives, numbers just outside the 32-bit range, digits of other scripts, control
// characters, and very long texts.
QStringList hostileTexts()
{
    QStringList texts{
        "", " ", "   ", "7 ", " 7 ", "- 7", "+-7", "--7", "++7", "0x", "0X", "$", "x", "$-7", "7$", "0x-1", "0x 1",
        "$G", "0xg", "1 2", "12a", "a12", "1e3", "1.0", "1,0", ".5", "0.5", "7.", "1_000", "1'000", "٣", "７", "①", "๗",
        "७", "Ⅶ", "¹", "⁷", "½", "∞", "NaN", "inf", "ä", "ß", "€", "日本", "😀", "𝟕",
        // markup and format directives, which must reach the screen as they are
        "<b>7</b>", "<i>", "</b>", "<br>", "<hr>", "<img src=x>", "<a href='x'>7</a>", "<!-- 7 -->",
        "<html><b>7</b></html>", "<qt>7</qt>", "&amp;", "&lt;7&gt;", "&#55;", "&nbsp;", "%s%n", "%s", "%n", "%d", "%1",
        "%1%2", "%%", "%x", "{}", "{0}", "\\n", "\\", "'", "''", "\"", "'7'", "`7`", "$(7)", "*", "?",
        // just outside the 32-bit range, in every form
        "2147483648", "-2147483649", "+2147483648", " 2147483648", "4294967296", "4294967295", "9999999999",
        "99999999999999999999", "-99999999999999999999", "$80000000", "$FFFFFFFF", "0x80000000", "x80000000",
        "-$80000001", "-0x80000001", "$100000000", "0x7FFFFFFF0", "21474836470", "000000000002147483648",
        // control characters and invisible ones around a digit
        "\t", "\t7", "7\t", "\n", "7\n", "\r", "7\r", "\r\n", "\x01", "7\x01", "\x1b[31m7", "\x7f", "\b7", "\f7", "\v7",
        "\a"};
    texts << QString(QChar(0)) << QString(QChar(0)) + "7"
          << "7" + QString(QChar(0));
    // A byte-order mark at the start must come back into the field too, not be dropped as a mark of the encoding.
    for (const char16_t invisible :
         {u'\u0085', u'\u00A0', u'\u200B', u'\u200E', u'\u202E', u'\u2028', u'\u3000', u'\uFEFF', u'\uFFFD'}) {
        texts << QString(QChar(invisible)) + "7"
              << "7" + QString(QChar(invisible));
    }
    // Every printable ASCII character that is not a digit, alone and after a digit.
    for (char c = ' '; c <= '~'; ++c) {
        if (c < '0' || c > '9') {
            texts << QString(QChar(c)) << "1" + QString(QChar(c));
        }
    }
    // Long texts: more than a line edit holds, refused also as far as it holds them.
    texts << QString(100000, '7') << QString(100000, ' ') << QString(100000, '<') << "1" + QString(99999, '0')
          << "<b>" + QString(100000, 'b') + "</b>";
    texts.removeDuplicates();
    return texts;
}

// Texts at the 32-bit bounds that must go through, with their values.
const std::vector<std::pair<QString, Amount>> boundTexts{
    {"2147483647", 2147483647},      {"-2147483648", -2147483648LL},
    {" -2147483648", -2147483648LL}, {"+2147483647", 2147483647},
    {"$7FFFFFFF", 2147483647},       {"-$80000000", -2147483648LL},
    {"-0x80000000", -2147483648LL},  {"000000000002147483647", 2147483647},
};

QString messageFor(const QString& text)
{
    return "'" + text + "' ist kein gültiger Integerwert.";
}

// What an error message box showed.
struct Shown
{
    QString caption;
    QString text;
    QString labelText;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Reads the message box and closes it with its OK button, as the user does.
ModalDriver::Answer readAndClose(std::vector<Shown>& boxes)
{
    return [&boxes](QWidget& window) {
        Shown shown;
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            shown.caption = box->windowTitle();
            shown.text = box->text();
            shown.format = box->textFormat();
            shown.icon = box->icon();
            shown.buttons = static_cast<int>(box->buttons().size());
            if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                shown.labelText = label->text();
                shown.labelFormat = label->textFormat();
            }
            boxes.push_back(shown);
            box->button(QMessageBox::Ok)->click();
        } else {
            shown.caption = "not a message box: " + window.windowTitle();
            boxes.push_back(shown);
            window.close();
        }
    };
}

// The engine state and what the main window shows, to compare before and after a failed entry.
struct Snapshot
{
    SessionState state;
    std::map<QString, QString> labels; // the texts of the main window's labels by object name
    QList<int> litCells;
};

void compareEngine(const SessionState& a, const SessionState& b)
{
    QCOMPARE(a.SevenHistory, b.SevenHistory);
    QCOMPARE(a.SleeperHistory, b.SleeperHistory);
    QCOMPARE(a.FavouriteHistory, b.FavouriteHistory);
    QCOMPARE(a.DisplayHistory, b.DisplayHistory);
    QCOMPARE(a.BetSet, b.BetSet);
    QCOMPARE(a.BetTable, b.BetTable);
    QCOMPARE(a.CoupStake, b.CoupStake);
    QCOMPARE(a.CoupWin, b.CoupWin);
    QCOMPARE(a.StakeMinusWins, b.StakeMinusWins);
    QCOMPARE(a.Balance, b.Balance);
    QCOMPARE(a.StartBalance, b.StartBalance);
    QCOMPARE(a.UpperLimit, b.UpperLimit);
    QCOMPARE(a.LowerLimit, b.LowerLimit);
    QCOMPARE(a.UpperLimitFallback, b.UpperLimitFallback);
    QCOMPARE(a.PlayStartBalance, b.PlayStartBalance);
    QCOMPARE(a.CoupCount, b.CoupCount);
    QCOMPARE(a.EndRequested, b.EndRequested);
}

struct Program : RealProgram
{
    Snapshot snapshot() const
    {
        Snapshot s{session.state, {}, {}};
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (label->window() == &window && !label->objectName().isEmpty()) {
                s.labels[label->objectName()] = label->text();
            }
        }
        for (int n = 0; n < NumberCount; ++n) {
            if (window.findChild<QWidget*>(QStringLiteral("cell%1").arg(n))->isVisible()) {
                s.litCells << n;
            }
        }
        return s;
    }

    // A coup that the bet just laid out does not cover, so that no win and no dialog comes with it.
    void enterLosingCoup()
    {
        int coup = 0;
        while (session.state.BetTable.test(static_cast<std::size_t>(coup))) {
            ++coup;
        }
        enter(QString::number(coup));
    }

    void enter(const QString& text)
    {
        type(*input(), text);
        QTest::keyClick(input(), Qt::Key_Return);
    }

    // Typing replaces the text; what a keyboard cannot type (control characters, very long texts) is pasted.
    static void type(QLineEdit& line, const QString& text)
    {
        line.setFocus();
        line.selectAll();
        const bool typeable = text.size() < 200 && std::all_of(text.begin(), text.end(), [](QChar c) {
                                  // QTest types printable ASCII only.
                                  return c.unicode() >= 0x20 && c.unicode() < 0x7F;
                              });
        if (typeable && !text.isEmpty()) {
            QTest::keyClicks(&line, text);
        } else {
            line.insert(text);
        }
    }
};

} // namespace

class HostileInputTest : public QObject
{
    Q_OBJECT

private slots:
    // Each hostile text in the coup input, with Enter: one message box, the text as typed, and only what a failed
    // entry changes (the coup counted, the bet hidden, the win cleared). A coup between two texts lays out a bet
    // again, so that every entry has something to hide.
    void coupInput()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        for (const char* coup : {"1", "2", "3", "4", "5", "6"}) {
            p.enter(coup);
        }
        QVERIFY(!p.session.state.BetSet.none());

        const QStringList texts = hostileTexts();
        QVERIFY(texts.size() > 300);
        for (const QString& typed : texts) {
            const QByteArray row = typed.left(40).toUtf8().toPercentEncoding(" <>!'%$");
            const Snapshot before = p.snapshot();
            std::vector<Shown> boxes;
            p.driver.then(readAndClose(boxes));
            p.enter(typed);

            // A line edit holds at most maxLength() characters; the message shows what it holds.
            const QString held = typed.left(p.input()->maxLength());
            QVERIFY2(boxes.size() == 1, row.constData());
            const Shown& box = boxes.front();
            QCOMPARE(box.text, messageFor(held));
            QCOMPARE(box.labelText, messageFor(held));
            QCOMPARE(box.format, Qt::PlainText);
            QCOMPARE(box.labelFormat, Qt::PlainText);
            QCOMPARE(box.caption, p.port.applicationTitle());
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.buttons, 1);
            QCOMPARE(p.input()->text(), held);
            QVERIFY(QTest::qWaitForWindowActive(&p.window));
            QVERIFY(p.input()->hasFocus());

            // What a failed entry changes, and nothing else.
            Snapshot expected = before;
            ++expected.state.CoupCount;
            expected.state.CoupWin = 0;
            expected.state.BetSet.reset();
            expected.labels["coupDisplay"] = QString::number(expected.state.CoupCount);
            expected.litCells.clear();
            const Snapshot after = p.snapshot();
            compareEngine(after.state, expected.state);
            if (QTest::currentTestFailed()) {
                qWarning("for the text %s", row.constData());
                return;
            }
            QCOMPARE(after.labels, expected.labels);
            QCOMPARE(after.litCells, expected.litCells);
            QVERIFY(!p.session.state.SevenSlots.empty());
            for (const Coup slot : p.session.state.SevenSlots) {
                QCOMPARE(slot, EmptySlot);
            }

            p.enterLosingCoup();
        }
        QCOMPARE(p.driver.unanswered, 0);
    }

    // Values at the 32-bit bounds go into the coup input without a message and are stored as they are.
    void coupInputAtTheBounds()
    {
        Program p;
        QVERIFY(p.startConfirmed());
        for (const auto& [typed, value] : boundTexts) {
            p.enter(typed);
            QCOMPARE(p.session.state.SevenHistory[1], Coup(value));
            QCOMPARE(p.input()->text(), QString());
        }
        QCOMPARE(p.driver.shown, QStringList{"Fiktiver Verlust"});
    }

    void dialogField_data()
    {
        // The field, the menu command that opens its dialog (none for "Hub ein"), and the Hub's other field.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("otherField");
        QTest::newRow("Anfangssaldo") << "startBalanceField"
                                      << "1. Anfangssaldo eingeben" << QString();
        QTest::newRow("Fiktiver Verlust") << "playStartField"
                                          << "2. Spielbeginn festlegen" << QString();
        QTest::newRow("Hub, Maximalverlust") << "maxLossField" << QString() << "winGoalField";
        QTest::newRow("Hub, Gewinnziel") << "winGoalField" << QString() << "maxLossField";
    }

    // Each hostile text in the field, then OK, all in one opening of the dialog: one message box over the dialog,
    // the text as typed; the dialog stays open with the text in its field, and the session is as it was. The bound
    // values then go through, each in an opening of its own.
    void dialogField()
    {
        QFETCH(QString, field);
        QFETCH(QString, command);
        QFETCH(QString, otherField);
        Program p;
        QVERIFY(p.startConfirmed());
        for (const char* coup : {"1", "2", "3", "4", "5", "6"}) {
            p.enter(coup);
        }
        const auto open = [&] {
            if (!command.isEmpty()) {
                p.command(command);
            } else {
                QTest::mouseClick(p.window.findChild<QPushButton*>("hubButton"), Qt::LeftButton);
            }
        };
        const SessionState before = p.session.state;
        const Snapshot windowBefore = p.snapshot();

        struct Outcome
        {
            QString typed;
            QString held;
            std::vector<Shown> boxes;
            bool stillOpen = false;
            QString fieldAfter;
        };
        const QStringList texts = hostileTexts();
        std::vector<Outcome> outcomes(static_cast<std::size_t>(texts.size()));
        bool engineUnchanged = true;
        p.driver.then([&](QWidget& dialog) {
            auto* line = dialog.findChild<QLineEdit*>(field);
            auto* ok = dialog.findChild<QPushButton*>("okButton");
            for (qsizetype i = 0; i < texts.size(); ++i) {
                Outcome& outcome = outcomes[static_cast<std::size_t>(i)];
                outcome.typed = texts[i];
                Program::type(*line, texts[i]);
                outcome.held = line->text();
                p.driver.then(readAndClose(outcome.boxes));
                QTest::mouseClick(ok, Qt::LeftButton);
                outcome.stillOpen = dialog.isVisible();
                outcome.fieldAfter = line->text();
                const SessionState& now = p.session.state;
                engineUnchanged = engineUnchanged && now.StartBalance == before.StartBalance &&
                                  now.Balance == before.Balance && now.PlayStartBalance == before.PlayStartBalance &&
                                  now.LowerLimit == before.LowerLimit && now.UpperLimit == before.UpperLimit &&
                                  now.UpperLimitFallback == before.UpperLimitFallback;
            }
            dialog.close();
        });
        open();

        QCOMPARE(p.driver.unanswered, 0);
        for (const Outcome& outcome : outcomes) {
            const QByteArray row = outcome.typed.left(40).toUtf8().toPercentEncoding(" <>!'%$");
            QVERIFY2(outcome.boxes.size() == 1, row.constData());
            const Shown& box = outcome.boxes.front();
            QCOMPARE(outcome.held, outcome.typed.left(32767));
            QCOMPARE(box.text, messageFor(outcome.held));
            QCOMPARE(box.labelText, messageFor(outcome.held));
            QCOMPARE(box.format, Qt::PlainText);
            QCOMPARE(box.labelFormat, Qt::PlainText);
            QCOMPARE(box.caption, p.port.applicationTitle());
            QCOMPARE(box.icon, QMessageBox::Critical);
            QVERIFY2(outcome.stillOpen, row.constData());
            QCOMPARE(outcome.fieldAfter, outcome.held);
        }
        // A refused OK stores nothing, the other field of the Hub included; the main window is as it was.
        QVERIFY(engineUnchanged);
        compareEngine(p.session.state, before);
        QCOMPARE(p.snapshot().labels, windowBefore.labels);
        QCOMPARE(p.snapshot().litCells, windowBefore.litCells);

        const qsizetype shownBefore = p.driver.shown.size();
        for (const auto& [typed, value] : boundTexts) {
            p.driver.then([&, typed = typed](QWidget& dialog) {
                Program::type(*dialog.findChild<QLineEdit*>(field), typed);
                if (!otherField.isEmpty()) {
                    Program::type(*dialog.findChild<QLineEdit*>(otherField), "0");
                }
                QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
            });
            const SessionState& st = p.session.state;
            const Amount balance = st.Balance;
            open();
            QCOMPARE(p.driver.unanswered, 0);
            if (field == "startBalanceField") {
                QCOMPARE(st.StartBalance, value);
                QCOMPARE(st.Balance, value);
            } else if (field == "playStartField") {
                QCOMPARE(st.PlayStartBalance, value);
            } else if (field == "maxLossField") {
                QCOMPARE(st.LowerLimit, st.StartBalance - value);
                QCOMPARE(st.UpperLimit, st.StartBalance);
            } else {
                QCOMPARE(st.UpperLimit, value + st.StartBalance);
                QCOMPARE(st.UpperLimitFallback, balance + value + st.StartBalance);
                QCOMPARE(st.LowerLimit, st.StartBalance);
            }
        }
        QVERIFY(!p.driver.shown.mid(shownBefore).contains(p.port.applicationTitle()));
    }
};

} // namespace vantora::ui

QTEST_MAIN(vantora::ui::HostileInputTest)
#include "hostile_input_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session_journal.h"

#include "engine/session.h"
#include "engine/take_back.h"
#include "script/command.h"
#include "script/journal_player.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include <fstream>

namespace vantora::ui {

namespace {

// Shared by startNew(), which names files with it, and latest(), which filters by it; the two must
// agree or no journal would be found.
const QString Suffix = QStringLiteral(".vantora");

// Why a journal does not replay, in the window's language.
QString refusalReason(script::JournalProblem::Kind kind)
{
    using Kind = script::JournalProblem::Kind;
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a new kind. A value outside the list gives an empty reason.
    switch (kind) {
    case Kind::NotAJournalLine:
        return QStringLiteral("Die Zeile gehört nicht zu einem Sitzungsprotokoll.");
    case Kind::MalformedCommand:
        return QStringLiteral("Der Befehl der Zeile ist fehlerhaft.");
    case Kind::NothingToTakeBack:
        return QStringLiteral("Es gibt nichts zurückzunehmen.");
    case Kind::DialogWithoutAnswer:
        return QStringLiteral("Ein Dialog öffnet sich, für den das Protokoll keine Antwort hat.");
    case Kind::AnswerLeftOver:
        return QStringLiteral("Eine Antwort bleibt übrig, die kein Dialog genommen hat.");
    case Kind::SessionEnded:
        return QStringLiteral("Die Sitzung wurde mit \"Beenden\" beendet.");
    case Kind::EndsInsideACommand:
        return QStringLiteral("Das Protokoll endet mitten in einem Befehl.");
    }
    return {};
}

} // namespace

QString SessionJournal::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/sessions");
}

std::optional<QString> SessionJournal::latest()
{
    const QDir dir(folder());
    // The names start with year, month, day and time, each with leading zeros, so for different
    // seconds the order by name is the order in time. A folder that does not exist gives an empty
    // list.
    const QStringList names = dir.entryList({QStringLiteral("*") + Suffix}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        return std::nullopt;
    }
    return dir.filePath(names.last());
}

void SessionJournal::startNew(const QString& version)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // mkpath() also succeeds when the folder is already there. On failure the file name is set
    // first, because fail() names the file in its message.
    if (!QDir().mkpath(folder())) {
        file_.setFileName(folder() + QLatin1Char('/') + stamp + Suffix);
        fail(QStringLiteral("Der Ordner lässt sich nicht anlegen."));
        return;
    }
    // Two sessions started within one second get a number. The file is made only if it is new, so that of two
    // programs starting at the same moment the second takes the next number instead of failing.
    file_.setFileName(folder() + QLatin1Char('/') + stamp + Suffix);
    for (int n = 2; !file_.open(QIODevice::WriteOnly | QIODevice::NewOnly); ++n) {
        // open() fails both for a taken name and for a real error. Only if the file exists is the
        // next name tried, so stamp, stamp-2, stamp-3; without this test a folder without write
        // permission would keep the loop running.
        if (!file_.exists()) {
            fail(file_.errorString());
            return;
        }
        file_.setFileName(folder() + QLatin1Char('/') + stamp + QLatin1Char('-') + QString::number(n) + Suffix);
    }
    write({script::journalHeader(version.toStdString(), now.toString(Qt::ISODate).toStdString())});
}

void SessionJournal::continueIn(const QString& path)
{
    file_.setFileName(path);
    // Append keeps the existing content, which WriteOnly alone would truncate.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        fail(file_.errorString());
    }
}

void SessionJournal::write(const std::vector<std::string>& lines)
{
    // After a failure every later call ends here, so no line can follow a gap in the journal and
    // the message is not repeated.
    if (failed_ || lines.empty()) {
        return;
    }
    QByteArray text;
    for (const std::string& line : lines) {
        text.append(line.data(), static_cast<qsizetype>(line.size()));
        text.append('\n');
    }
    // A short write counts as a failure. flush() is checked as well, since QFile buffers and a
    // full disk may only show up there.
    if (file_.write(text) != text.size() || !file_.flush()) {
        fail(file_.errorString());
    }
}

void SessionJournal::fail(const QString& reason)
{
    // Set before the message box opens: exec() runs an event loop, and a write() arriving during
    // it must already find the journal stopped.
    failed_ = true;
    file_.close();
    // Both values go into one arg() call, which replaces them in a single pass, so a percent sign
    // with a digit in the path is not taken for a placeholder.
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    QStringLiteral("Das Sitzungsprotokoll %1 lässt sich nicht schreiben: %2\n"
                                   "Das Spiel geht ohne Protokoll weiter.")
                        .arg(QDir::toNativeSeparators(file_.fileName()), reason),
                    QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("journalFailure"));
    box.exec();
}

// The journal is played into a session of its own, and the caller's objects are touched only after
// everything has succeeded. That is what keeps them unchanged on a refusal.
std::optional<ResumeRefusal> resumeJournal(const QString& path, Session& session, TakeBack& kept)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!in.is_open()) {
        return ResumeRefusal{path, 0, QStringLiteral("Die Datei lässt sich nicht lesen.")};
    }
    script::JournalPort port;
    Session played(port);
    // The runner gets the caller's depth, so that the take-back history it hands over at the end
    // was built with the same limit.
    script::SessionRunner runner(played, kept.depth());
    if (const auto problem = script::playJournal(in, runner, port)) {
        return ResumeRefusal{path, problem->line, refusalReason(problem->kind)};
    }
    // A read error ends the input just as the end of the file does, so a journal cut off by it
    // could pass for a complete, shorter one.
    if (in.bad()) {
        return ResumeRefusal{path, 0, QStringLiteral("Die Datei lässt sich nicht zu Ende lesen.")};
    }
    // A journal in which the session never started is no refusal: nothing is taken over, and the
    // result is still empty.
    if (played.sessionStarted()) {
        session.resume(played.state);
        kept = runner.kept();
    }
    return std::nullopt;
}

void showResumeRefusal(const ResumeRefusal& refusal, QWidget* parent)
{
    const QString where =
        refusal.line > 0 ? QStringLiteral("%1, Zeile %2").arg(QDir::toNativeSeparators(refusal.file)).arg(refusal.line)
                         : QDir::toNativeSeparators(refusal.file);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    QStringLiteral("Die Sitzung lässt sich nicht fortsetzen: %1: %2\nEine neue Sitzung beginnt; die "
                                   "Datei bleibt, wie sie ist.")
                        .arg(where, refusal.reason),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("resumeRefused"));
    box.exec();
}

} // namespace vantora::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vantora {
class Session;
class TakeBack;
} // namespace vantora

namespace vantora::ui {

// The journal of a session: a file in the user's data folder (subfolder "sessions") into which the window writes
// every command as a line of a session script, each flushed when its command has finished. A journal that cannot be
// written never stops play: the first failure says so once, in a message box naming the file and the reason, and
// the journal stops there, so that what it holds still replays.
class SessionJournal
{
public:
    // The folder of the journals.
    static QString folder();
    // The newest journal of the folder by its name (the session's start time), if there is one.
    static std::optional<QString> latest();

    // Starts a new journal named by the local time now, its first line a comment with the version and the time.
    void startNew(const QString& version);
    // Goes on writing at the end of an existing journal.
    void continueIn(const QString& path);

    // Writes the lines and flushes them to the file.
    void write(const std::vector<std::string>& lines);

    QString path() const { return file_.fileName(); }
    bool failed() const { return failed_; }
    // The window over which the message of a failure shows.
    void setParent(QWidget* parent) { parent_ = parent; }

private:
    void fail(const QString& reason);

    QFile file_;
    bool failed_ = false;
    QWidget* parent_ = nullptr;
};

// Why a journal could not be resumed: its file and line and the reason, for the message.
struct ResumeRefusal
{
    QString file;
    std::size_t line = 0;
    QString reason;
};

// Plays the journal silently through the engine into `session` and `kept`, as if the session had run in the window.
// Changes neither when the journal does not replay, and returns why.
std::optional<ResumeRefusal> resumeJournal(const QString& path, Session& session, TakeBack& kept);

// The message box for a journal that was refused; a new session begins afterwards.
void showResumeRefusal(const ResumeRefusal& refusal, QWidget* parent);

} // namespace vantora::ui

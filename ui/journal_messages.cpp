// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journal_messages.h"

#include "ui/engine_text.h"
#include "ui/x11_window_type.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QWindow>

namespace vantora::ui {

namespace {

void showWarning(std::string_view message, const char* name, QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), toQString(message), QMessageBox::Ok,
                    parent);
    box.setObjectName(QLatin1String(name));
    // A close box only, as on every window of the program, also where no window stands beneath it yet.
    box.winId();
    markAsToolbar(*box.windowHandle());
    box.exec();
}

} // namespace

std::filesystem::path journalFolder()
{
    return toPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) / "sessions";
}

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void showJournalFailure(std::string_view message, QWidget* parent)
{
    showWarning(message, "journalFailure", parent);
}

void showResumeRefusal(std::string_view message, QWidget* parent)
{
    showWarning(message, "resumeRefused", parent);
}

} // namespace vantora::ui

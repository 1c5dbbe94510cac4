// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

class QWidget;

namespace vantora::ui {

// The journals' folder: the user's data folder for the program, subfolder "sessions".
std::filesystem::path journalFolder();

// A path given on the command line, as the file system names it.
std::filesystem::path toPath(const QString& path);

// The message box of a journal that stopped being written; play goes on.
void showJournalFailure(std::string_view message, QWidget* parent);

// The message box for a journal that was refused; a new session begins afterwards.
void showResumeRefusal(std::string_view message, QWidget* parent);

} // namespace vantora::ui

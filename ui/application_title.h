// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vantora::ui {

// The application's title, the caption of its error messages: the name of the program file without folder and
// extension, every character after the first in lower case ("/usr/bin/vantora" and "C:/Spiel/VANTORA.EXE" give
// "vantora" and "Vantora").
QString applicationTitle(const QString& programFile);

} // namespace vantora::ui

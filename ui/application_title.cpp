// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application_title.h"

#include <QFileInfo>

namespace vantora::ui {

// Only the last suffix is dropped, so "A.B.EXE" gives "A.b"; an empty name stays empty.
QString applicationTitle(const QString& programFile)
{
    const QString name = QFileInfo(programFile).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

} // namespace vantora::ui

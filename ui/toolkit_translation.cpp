// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit_translation.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace vantora::ui {

// Loads Qt's own German texts, such as standard button captions; false means the file could not be
// loaded.
bool loadToolkitTranslation(QTranslator& translator)
{
    return translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace vantora::ui

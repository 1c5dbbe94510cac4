// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;

namespace vantora::ui {

// Loads Qt's own texts (an input's context menu, the standard buttons) in German, the language of the program's own
// texts, whatever the user's locale. False when the translation is not installed; Qt's English texts then remain.
bool loadToolkitTranslation(QTranslator& translator);

} // namespace vantora::ui

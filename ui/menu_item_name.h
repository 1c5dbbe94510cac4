// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QString;

namespace vantora::ui {

// Gives an item of a menu bar a name of its own for screen readers. Qt names a menu item by its caption alone, which
// tells nothing where the caption is blank. Call it before the item goes into the menu bar: the item's interface for
// screen readers is made once, when they first ask for it.
void nameMenuItem(QAction& item, const QString& name);

} // namespace vantora::ui

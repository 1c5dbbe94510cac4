// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_bar_style.h"

#include <QStyleOptionMenuItem>
#include <QWidget>

namespace vantora::ui {

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // The menu bar holds the focus exactly while it has the keyboard; the mouse only hovers over it.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) && widget != nullptr &&
        widget->hasFocus()) {
        QStyleOptionMenuItem marked = *item;
        marked.state |= State_Sunken;
        QProxyStyle::drawControl(element, &marked, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace vantora::ui

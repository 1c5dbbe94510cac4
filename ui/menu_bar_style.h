// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace vantora::ui {

// The style of the main window's menu bar: the program's own, except that the item the keyboard is on while the
// menu bar has the keyboard (after F10 or Alt) is drawn as an opened item is. The style draws that item like any
// other until its menu opens, so a player who pressed F10 could not see where the keyboard went.
class MenuBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace vantora::ui

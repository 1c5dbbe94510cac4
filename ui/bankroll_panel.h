// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_state.h"

#include <QFrame>

#include <array>

class QLabel;

namespace vantora::ui {

// The raised panel with the four bankroll rows: start balance, stake, win and balance, each in "Stücke". It shows
// the display texts the engine wrote, which are not always the current values (the balance reads "0" until the
// first settlement).
class BankrollPanel : public QFrame
{
    Q_OBJECT

public:
    explicit BankrollPanel(QWidget* parent = nullptr);

    void render(const Displays& displays);

private:
    struct Row
    {
        QString caption;
        QLabel* value = nullptr;
        QString unit;
    };
    static void showValue(const Row& row, const QString& text);

    // Start balance, stake, win and balance, in the order of the layout.
    std::array<Row, 4> rows_{};
};

} // namespace vantora::ui

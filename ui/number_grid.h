// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/display_text.h"
#include "engine/session_state.h"

#include <QFrame>

#include <array>

class QLabel;

namespace vantora::ui {

// The raised panel with the roulette layout: 0 across the top, 1 to 36 in twelve rows of three. A cell is visible
// exactly when its number is in the bet; a hidden cell leaves the panel showing through. Below the layout the black
// "Coup:" strip with the coup counter. Screen readers read the lit numbers from the panel's name ("Setzen: 3, 17, 32")
// and the counter with its caption ("Coup: 5").
class NumberGrid : public QFrame
{
    Q_OBJECT

public:
    explicit NumberGrid(QWidget* parent = nullptr);

    void render(const NumberSet& bets, const NumberDisplay& coupCount);

private:
    std::array<QLabel*, NumberCount> cells_{};
    QLabel* coupDisplay_ = nullptr;
    QString coupCaption_;
};

} // namespace vantora::ui

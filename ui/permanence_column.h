// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/session_state.h"

#include <QFrame>

#include <array>

class QLabel;

namespace vantora::ui {

// The raised panel with the last twelve coups, newest at the top. It shows the texts and colours the engine has
// worked out and decides none of them. Screen readers read it as the list "Permanenz" of the twelve cells.
class PermanenceColumn : public QFrame
{
    Q_OBJECT

public:
    explicit PermanenceColumn(QWidget* parent = nullptr);

    // The coups of the column, newest first.
    void render(const std::array<Coup, 12>& coups);

private:
    std::array<QLabel*, 12> cells_{};
};

} // namespace vantora::ui

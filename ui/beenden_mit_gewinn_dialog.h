// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Beenden mit Gewinn": the win goal is reached; end the program or go on with a new goal.
class BeendenMitGewinnDialog : public SessionDialog
{
public:
    explicit BeendenMitGewinnDialog(QWidget* parent = nullptr) : SessionDialog(Dialog::BeendenMitGewinn, parent) {}
};

} // namespace vantora::ui

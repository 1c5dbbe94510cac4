// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Fiktiver Verlust": the balance from which the bets are shown.
class FiktiverVerlustDialog : public SessionDialog
{
public:
    explicit FiktiverVerlustDialog(QWidget* parent = nullptr) : SessionDialog(Dialog::FiktiverVerlust, parent) {}
};

} // namespace vantora::ui

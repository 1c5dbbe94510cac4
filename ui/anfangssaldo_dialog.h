// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Anfangssaldo": the start balance. Its one field gets the focus every time the dialog becomes active.
class AnfangssaldoDialog : public SessionDialog
{
public:
    explicit AnfangssaldoDialog(QWidget* parent = nullptr) : SessionDialog(Dialog::Anfangssaldo, parent) {}
};

} // namespace vantora::ui

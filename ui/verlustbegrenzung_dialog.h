// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Verlustbegrenzung": the loss limit is reached; end the program or go on with a new limit.
class VerlustbegrenzungDialog : public SessionDialog
{
public:
    explicit VerlustbegrenzungDialog(QWidget* parent = nullptr) : SessionDialog(Dialog::Verlustbegrenzung, parent) {}
};

} // namespace vantora::ui

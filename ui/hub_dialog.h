// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Hub": the maximum loss and the win goal, both in units from the start balance. Fields in tab order:
// "Maximalverlust", "Gewinnziel".
class HubDialog : public SessionDialog
{
public:
    explicit HubDialog(QWidget* parent = nullptr) : SessionDialog(Dialog::Hub, parent) {}
};

} // namespace vantora::ui

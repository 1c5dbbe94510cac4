// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Vantora 3.0": the product information.
class InfoDialog : public SessionDialog
{
public:
    explicit InfoDialog(QWidget* parent = nullptr) : SessionDialog(Dialog::Info, parent) {}
};

} // namespace vantora::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Vantora 3.0": the product information.
class InfoDialog : public SessionDialog
{
    Q_OBJECT

public:
    explicit InfoDialog(QWidget* parent = nullptr);
};

} // namespace vantora::ui

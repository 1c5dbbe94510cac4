// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Beenden?": asks before the program ends.
class BeendenFrageDialog : public SessionDialog
{
    Q_OBJECT

public:
    explicit BeendenFrageDialog(QWidget* parent = nullptr);
};

} // namespace vantora::ui

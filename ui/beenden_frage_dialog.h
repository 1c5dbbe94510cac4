// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/session_dialog.h"

namespace vantora::ui {

// "Beenden?": asks before the program ends.
class BeendenFrageDialog : public SessionDialog
{
public:
    explicit BeendenFrageDialog(QWidget* parent = nullptr) : SessionDialog(Dialog::BeendenFrage, parent) {}
};

} // namespace vantora::ui

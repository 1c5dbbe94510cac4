// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/beenden_frage_dialog.h"

namespace vantora::ui {

// Sets up a question and two buttons, each with its own DialogButton value to tell the answers
// apart; all other behaviour is inherited from SessionDialog.
BeendenFrageDialog::BeendenFrageDialog(QWidget* parent)
    : SessionDialog(QStringLiteral("Beenden?"), {780, 4, 169, 121}, parent)
{
    addText(QStringLiteral("Wirklich Beenden?"), {40, 8});
    addButton(QStringLiteral("Beenden"), DialogButton::Beenden, {40, 24, 81, 25});
    addButton(QStringLiteral("Weiterspielen"), DialogButton::Weiterspielen, {40, 56, 81, 25});
}

} // namespace vantora::ui

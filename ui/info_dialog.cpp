// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/info_dialog.h"

namespace vantora::ui {

// Shows four lines of product text above a single close button. It has no input field, so the
// constructor does all the work there is here.
InfoDialog::InfoDialog(QWidget* parent) : SessionDialog(QStringLiteral("Vantora 3.0"), {748, 3, 201, 150}, parent)
{
    addText(QStringLiteral("Vantora 3.0 - Crest Version "), {24, 16});
    addText(QStringLiteral("Ein Programm der"), {24, 32});
    addText(QStringLiteral("Vantora-Entwickler"), {48, 48});
    addText(QStringLiteral("Alle Rechte vorbehalten"), {48, 64});
    addButton(QStringLiteral("Schließen"), DialogButton::Schliessen, {56, 80, 75, 25});
}

} // namespace vantora::ui

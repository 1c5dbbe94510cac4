// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/verlustbegrenzung_dialog.h"

namespace vantora::ui {

// Fills the session dialog with two lines of text and two buttons, each tied to its DialogButton
// value; the second button starts at 80, 7 below the first one's end at 48 + 25 = 73.
VerlustbegrenzungDialog::VerlustbegrenzungDialog(QWidget* parent)
    : SessionDialog(QStringLiteral("Verlustbegrenzung"), {772, 1, 178, 153}, parent)
{
    addText(QStringLiteral("Leider Pech gehabt."), {40, 16});
    addText(QStringLiteral("Ihr Maximalverlust ist erreicht!"), {16, 32});
    addButton(QStringLiteral("Beenden"), DialogButton::Beenden, {48, 48, 75, 25});
    addButton(QStringLiteral("Weiterspielen"), DialogButton::Weiterspielen, {48, 80, 75, 25});
}

} // namespace vantora::ui

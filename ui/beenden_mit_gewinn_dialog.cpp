// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/beenden_mit_gewinn_dialog.h"

namespace vantora::ui {

// Sets up two lines of text above two buttons, with the DialogButton values of the plain quit
// question, so both dialogs report their answers in the same terms.
BeendenMitGewinnDialog::BeendenMitGewinnDialog(QWidget* parent)
    : SessionDialog(QStringLiteral("Beenden mit Gewinn"), {774, 3, 174, 142}, parent)
{
    addText(QStringLiteral("Ihr Gewinnziel ist erreicht."), {16, 8});
    addText(QStringLiteral("Herzlichen Glückwunsch!"), {16, 24});
    addButton(QStringLiteral("Beenden"), DialogButton::Beenden, {40, 40, 75, 25});
    addButton(QStringLiteral("Weiterspielen"), DialogButton::Weiterspielen, {40, 72, 75, 25});
}

} // namespace vantora::ui

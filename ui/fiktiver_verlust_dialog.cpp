// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fiktiver_verlust_dialog.h"

#include "ui/input_line.h"

namespace vantora::ui {

// Builds a small dialog that asks for one balance, with a field that starts at 1000 and an OK
// button. The field's text goes out and comes in as a list with one entry, so fieldTexts and
// setFieldTexts must agree that entry 0 is this field.
FiktiverVerlustDialog::FiktiverVerlustDialog(QWidget* parent)
    : SessionDialog(QStringLiteral("Fiktiver Verlust"), {744, 3, 205, 195}, parent)
{
    addText(QStringLiteral("Hier können Sie einen fiktiven Verlust"), {8, 8});
    addText(QStringLiteral("eingeben. Erst wenn dieser erreicht"), {8, 24});
    addText(QStringLiteral("ist, beginnt das Programm, die  Sätze"), {8, 40});
    addText(QStringLiteral("anzuzeigen. "), {8, 56});
    addText(QStringLiteral("Endsaldo eingeben, ab wann gespielt"), {8, 72});
    addText(QStringLiteral("werden soll:"), {8, 92});
    field_ = addField(QStringLiteral("playStartField"), {72, 88, 41, 21});
    field_->setText(QStringLiteral("1000"));
    field_->setAccessibleName(QStringLiteral("Endsaldo eingeben, ab wann gespielt werden soll"));
    addButton(QStringLiteral("OK"), DialogButton::Ok, {56, 118, 75, 25});
}

QStringList FiktiverVerlustDialog::fieldTexts() const
{
    return {field_->text()};
}

void FiktiverVerlustDialog::setFieldTexts(const QStringList& texts)
{
    // An empty list clears the field, because value() returns an empty string past the end.
    field_->setText(texts.value(0));
}

} // namespace vantora::ui

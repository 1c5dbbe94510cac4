// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/anfangssaldo_dialog.h"

#include "ui/input_line.h"

#include <QEvent>

namespace vantora::ui {

// Builds a dialog with a prompt, one field prefilled with 1000 and an OK button, and exchanges the
// field's content as a list of one text.
AnfangssaldoDialog::AnfangssaldoDialog(QWidget* parent)
    : SessionDialog(QStringLiteral("Anfangssaldo"), {717, 4, 233, 127}, parent)
{
    addText(QStringLiteral("Bitte geben Sie hier Ihren Anfangssaldo ein:"), {8, 8});
    field_ = addField(QStringLiteral("startBalanceField"), {48, 24, 121, 21});
    field_->setText(QStringLiteral("1000"));
    field_->setAccessibleName(QStringLiteral("Bitte geben Sie hier Ihren Anfangssaldo ein"));
    addButton(QStringLiteral("OK"), DialogButton::Ok, {72, 56, 75, 25});
}

QStringList AnfangssaldoDialog::fieldTexts() const
{
    return {field_->text()};
}

void AnfangssaldoDialog::setFieldTexts(const QStringList& texts)
{
    // value(0) yields an empty string for an empty list, which clears the field instead of reading
    // out of range.
    field_->setText(texts.value(0));
}

void AnfangssaldoDialog::changeEvent(QEvent* event)
{
    SessionDialog::changeEvent(event);
    // The event also comes when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        field_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace vantora::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hub_dialog.h"

#include "ui/input_line.h"

namespace vantora::ui {

// Lays out two fields, the loss limit starting at 100 and the goal starting at 50, and passes
// their texts out and in as one list.
HubDialog::HubDialog(QWidget* parent) : SessionDialog(QStringLiteral("Hub"), {736, 3, 213, 150}, parent)
{
    addText(QStringLiteral("Maximalverlust:"), {16, 16});
    maxLoss_ = addField(QStringLiteral("maxLossField"), {96, 8, 57, 21});
    maxLoss_->setText(QStringLiteral("100"));
    maxLoss_->setAccessibleName(QStringLiteral("Maximalverlust"));
    addText(QStringLiteral("Stücke"), {160, 16});
    addText(QStringLiteral("Gewinnziel:"), {16, 48});
    winGoal_ = addField(QStringLiteral("winGoalField"), {96, 40, 57, 21});
    winGoal_->setText(QStringLiteral("50"));
    winGoal_->setAccessibleName(QStringLiteral("Gewinnziel"));
    addText(QStringLiteral("Stücke"), {160, 48});
    addButton(QStringLiteral("OK"), DialogButton::Ok, {64, 72, 75, 25});
}

QStringList HubDialog::fieldTexts() const
{
    // The order must match setFieldTexts, or the two numbers change places.
    return {maxLoss_->text(), winGoal_->text()};
}

void HubDialog::setFieldTexts(const QStringList& texts)
{
    maxLoss_->setText(texts.value(0));
    // A list holding only "80" sets the loss to 80 and empties the goal, since value() tolerates a
    // missing entry.
    winGoal_->setText(texts.value(1));
}

} // namespace vantora::ui

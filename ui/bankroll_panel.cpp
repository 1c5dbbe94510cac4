// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bankroll_panel.h"

#include "ui/engine_text.h"

#include <QLabel>

namespace vantora::ui {

namespace {

const QString Unit = QStringLiteral("Stücke");

} // namespace

BankrollPanel::BankrollPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("bankrollPanel"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(169, 81);
    startBalance_ = addRow(8, QStringLiteral("Anfangssaldo:"), QStringLiteral("startBalanceDisplay"), 75, 46, 128);
    stake_ = addRow(24, QStringLiteral("Einsatz Coup:"), QStringLiteral("stakeDisplay"), 75, 46, 127);
    win_ = addRow(40, QStringLiteral("Gewinn:"), QStringLiteral("winDisplay"), 75, 46, 127);
    balance_ = addRow(56, QStringLiteral("Saldo Neu:"), QStringLiteral("balanceDisplay"), 88, 33, 127);
    render(Displays{});
}

// One row: the caption at the left edge, the value right-aligned in its area, then the unit.
BankrollPanel::Row BankrollPanel::addRow(int top, const QString& caption, const QString& objectName, int valueLeft,
                                         int valueWidth, int unitLeft)
{
    auto* captionLabel = new QLabel(caption, this);
    captionLabel->move(8, top);
    captionLabel->adjustSize();
    auto* value = new QLabel(this);
    value->setObjectName(objectName);
    value->setGeometry(valueLeft, top, valueWidth, 13);
    value->setAlignment(Qt::AlignRight | Qt::AlignTop); // on the caption's baseline
    auto* unit = new QLabel(Unit, this);
    unit->move(unitLeft, top);
    unit->adjustSize();
    return {caption, value};
}

void BankrollPanel::render(const Displays& displays)
{
    showValue(startBalance_, toQString(displays.StartBalanceDisplay));
    showValue(stake_, toQString(displays.StakeDisplay.text()));
    showValue(win_, toQString(displays.WinDisplay.text()));
    showValue(balance_, toQString(displays.BalanceDisplay.text()));
}

void BankrollPanel::showValue(const Row& row, const QString& text)
{
    row.value->setText(text);
    row.value->setAccessibleName(row.caption + u' ' + text + u' ' + Unit);
}

} // namespace vantora::ui

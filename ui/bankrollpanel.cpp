/*
 * Builds four rows of caption, value and unit at fixed positions, keeps a pointer to each value
 * label and copies the engine's display texts into those labels on render(). The labels are
 * children of the panel, which deletes them, so the pointers stay valid for as long as it lives.
 */
#include "bankrollpanel.h"

#include "enginetext.h"

#include <QLabel>

namespace vantora::ui {

namespace {

// One row: the caption at the left edge, the value right-aligned in its area, then the unit.
QLabel* addRow(QWidget* panel, int top, const QString& caption, const QString& objectName, int valueLeft,
               int valueWidth, int unitLeft)
{
    auto* captionLabel = new QLabel(caption, panel);
    captionLabel->move(8, top);
    // No layout manages these labels, so each caption and unit must be sized to its text by hand.
    captionLabel->adjustSize();
    auto* value = new QLabel(panel);
    value->setObjectName(objectName);
    value->setGeometry(valueLeft, top, valueWidth, 13);
    value->setAlignment(Qt::AlignRight | Qt::AlignTop); // on the caption's baseline
    auto* unit = new QLabel(QStringLiteral("Stücke"), panel);
    unit->move(unitLeft, top);
    unit->adjustSize();
    return value;
}

} // namespace

BankrollPanel::BankrollPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("bankrollPanel"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(169, 81);
    startBalance_ =
        addRow(this, 8, QStringLiteral("Anfangssaldo:"), QStringLiteral("startBalanceDisplay"), 75, 46, 128);
    stake_ = addRow(this, 24, QStringLiteral("Einsatz Coup:"), QStringLiteral("stakeDisplay"), 75, 46, 127);
    win_ = addRow(this, 40, QStringLiteral("Gewinn:"), QStringLiteral("winDisplay"), 75, 46, 127);
    // The narrower area still ends where the others do: 88 + 33 and 75 + 46 both give 121, so the
    // right-aligned figures line up.
    balance_ = addRow(this, 56, QStringLiteral("Saldo Neu:"), QStringLiteral("balanceDisplay"), 88, 33, 127);
    // Must follow the four addRow calls, since render() uses every pointer they set.
    render(Displays{});
}

void BankrollPanel::render(const Displays& displays)
{
    startBalance_->setText(toQString(displays.StartBalanceDisplay));
    stake_->setText(toQString(displays.StakeDisplay));
    win_->setText(toQString(displays.WinDisplay));
    balance_->setText(toQString(displays.BalanceDisplay));
}

} // namespace vantora::ui

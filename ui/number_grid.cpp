// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/number_grid.h"

#include "ui/engine_text.h"
#include "ui/fonts.h"

#include <QLabel>

namespace vantora::ui {

namespace {

const QString CoupCaption = QStringLiteral("Coup:");

QRect cellGeometry(int number)
{
    if (number == 0) {
        return {32, 8, 41, 17};
    }
    const int index = number - 1;
    return {8 + 32 * (index % 3), 32 + 24 * (index / 3), 25, 17};
}

QColor numberColour(int number)
{
    if (number == 0) {
        return QColor(0, 128, 0);
    }
    return isRed(number) ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

void setColours(QLabel* label, const QColor& text, const QColor& background)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, background);
    label->setPalette(palette);
}

QLabel* stripLabel(const QString& text, QRect geometry, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFont(sansSerifFont(10, true));
    label->setAutoFillBackground(true);
    setColours(label, QColor(255, 255, 0), QColor(0, 0, 0));
    return label;
}

} // namespace

NumberGrid::NumberGrid(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("gridPanel"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(105, 345);
    const QFont font = arialFont(16, true);
    for (int n = 0; n < NumberCount; ++n) {
        auto* cell = new QLabel(QString::number(n), this);
        cell->setObjectName(QStringLiteral("cell%1").arg(n));
        cell->setGeometry(cellGeometry(n));
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(font);
        setColours(cell, numberColour(n), palette().color(QPalette::Window));
        cells_[static_cast<std::size_t>(n)] = cell;
    }
    stripLabel(CoupCaption, {0, 315, 49, 30}, Qt::AlignRight, this);
    coupDisplay_ = stripLabel(QStringLiteral("--"), {48, 315, 57, 30}, Qt::AlignHCenter, this);
    coupDisplay_->setObjectName(QStringLiteral("coupDisplay"));
}

void NumberGrid::render(const NumberSet& bets, const NumberDisplay& coupCount)
{
    QStringList lit;
    for (std::size_t n = 0; n < cells_.size(); ++n) {
        cells_[n]->setVisible(bets.test(n));
        if (bets.test(n)) {
            lit << QString::number(n);
        }
    }
    setAccessibleName(lit.isEmpty() ? QStringLiteral("Setzen: keine Zahl")
                                    : QStringLiteral("Setzen: ") + lit.join(QStringLiteral(", ")));
    const QString count = toQString(coupCount.text());
    coupDisplay_->setText(count);
    coupDisplay_->setAccessibleName(CoupCaption + u' ' + count);
}

} // namespace vantora::ui

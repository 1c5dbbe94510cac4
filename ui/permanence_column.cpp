// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/permanence_column.h"

#include "ui/engine_text.h"
#include "ui/fonts.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace vantora::ui {

namespace {

QColor colourOf(CellColour colour)
{
    switch (colour) {
    case CellColour::Red:
        return QColor(255, 0, 0);
    case CellColour::Lime:
        return QColor(0, 255, 0);
    case CellColour::Black:
        break;
    }
    return QColor(0, 0, 0);
}

// A cell as an item of the list, read by its text.
class CellItem : public QAccessibleWidget
{
public:
    explicit CellItem(QLabel* cell) : QAccessibleWidget(cell, QAccessible::ListItem) {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<const QLabel*>(widget())->text() : QAccessibleWidget::text(kind);
    }
};

// Screen readers read the column as a list of its twelve cells, newest first.
QAccessibleInterface* accessibleColumn(const QString& /*className*/, QObject* object)
{
    if (auto* column = qobject_cast<PermanenceColumn*>(object)) {
        return new QAccessibleWidget(column, QAccessible::List);
    }
    auto* cell = qobject_cast<QLabel*>(object);
    if (cell != nullptr && qobject_cast<PermanenceColumn*>(cell->parent()) != nullptr) {
        return new CellItem(cell);
    }
    return nullptr;
}

} // namespace

PermanenceColumn::PermanenceColumn(QWidget* parent) : QFrame(parent)
{
    static const bool listForScreenReaders = (QAccessible::installFactory(accessibleColumn), true);
    Q_UNUSED(listForScreenReaders);
    setObjectName(QStringLiteral("permanencePanel"));
    setAccessibleName(QStringLiteral("Permanenz"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(49, 209);
    for (int k = 0; k < static_cast<int>(cells_.size()); ++k) {
        auto* cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("historyCell%1").arg(k + 1));
        cell->setGeometry(8, 8 + 16 * k, 33, 13);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(sansSerifFont(8, true));
        cells_[static_cast<std::size_t>(k)] = cell;
    }
    render(Displays{}.HistoryColumn);
}

void PermanenceColumn::render(const std::array<Coup, 12>& coups)
{
    for (std::size_t k = 0; k < coups.size(); ++k) {
        const HistoryCell cell = historyCell(coups[k]);
        QLabel* label = cells_[k];
        label->setText(toQString(cell.text));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colourOf(cell.colour));
        label->setPalette(palette);
    }
}

} // namespace vantora::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/permanence_column.h"

#include "ui/engine_text.h"
#include "ui/layout_builder.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace vantora::ui {

namespace {

// A cell as an item of the list, read by its text.
class CellItem : public QAccessibleWidget
{
public:
    // The role ListItem replaces the one a label would have, so that the cell fits into its
    // parent's list.
    explicit CellItem(QLabel* cell) : QAccessibleWidget(cell, QAccessible::ListItem) {}

    QString text(QAccessible::Text kind) const override
    {
        // Read from the label at each request, so the name follows render() without being set
        // there.
        return kind == QAccessible::Name ? static_cast<const QLabel*>(widget())->text() : QAccessibleWidget::text(kind);
    }
};

// Screen readers read the column as a list of its twelve cells, newest first.
QAccessibleInterface* accessibleColumn(const QString& /*className*/, QObject* object)
{
    // The column has to be tested before the label, and the label by its parent: labels elsewhere
    // in the program must keep their usual interface.
    if (auto* column = qobject_cast<PermanenceColumn*>(object)) {
        return new QAccessibleWidget(column, QAccessible::List);
    }
    auto* cell = qobject_cast<QLabel*>(object);
    if (cell != nullptr && qobject_cast<PermanenceColumn*>(cell->parent()) != nullptr) {
        return new CellItem(cell);
    }
    // Null lets Qt try the other factories and its own interfaces.
    return nullptr;
}

} // namespace

PermanenceColumn::PermanenceColumn(QWidget* parent) : QFrame(parent)
{
    // A local static, so that further columns do not install the factory again.
    static const bool listForScreenReaders = (QAccessible::installFactory(accessibleColumn), true);
    Q_UNUSED(listForScreenReaders);
    const layout::PanelLayout& panel = layout::MainWindow.permanence;
    setObjectName(toQString(panel.name));
    setAccessibleName(toQString(panel.accessibleName));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(panel.place.width, panel.place.height);
    const std::vector<QWidget*> widgets = makeControls(panel.controls, this);
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        // The first twelve controls of the layout must be the cells from top to bottom; at()
        // throws if there are fewer.
        cells_[k] = static_cast<QLabel*>(widgets.at(k));
    }
    // Fills the cells from a default state, so that they have text and colour before the first
    // real render().
    render(Displays{}.HistoryColumn);
}

void PermanenceColumn::render(const std::array<Coup, 12>& coups)
{
    for (std::size_t k = 0; k < coups.size(); ++k) {
        const HistoryCell cell = historyCell(coups[k]);
        QLabel* label = cells_[k];
        label->setText(toQString(cell.text));
        // The label's palette is copied, changed in one colour and set back, which leaves its
        // other colours as they were.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, toQColor(layout::colourOf(cell.colour)));
        label->setPalette(palette);
    }
}

} // namespace vantora::ui

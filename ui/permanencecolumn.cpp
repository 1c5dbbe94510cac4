/*
 * Builds a raised panel of twelve labels, one below the other, and shows in them texts and colours
 * that are handed in ready. The constructor places the labels once and runs render() with default
 * cells; later calls change only text and text colour. Colour values are turned into fixed RGB
 * values here, with black for whatever is neither red nor lime.
 */
#include "permanencecolumn.h"

#include "enginetext.h"
#include "fonts.h"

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

} // namespace

PermanenceColumn::PermanenceColumn(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("permanencePanel"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(49, 209);
    for (int k = 0; k < static_cast<int>(cells_.size()); ++k) {
        auto* cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("historyCell%1").arg(k + 1));
        // Rows are 16 pixels apart: the last one, k = 11, starts at 184 and ends at 197, inside
        // the panel's height of 209.
        cell->setGeometry(8, 8 + 16 * k, 33, 13);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(sansSerifFont(8, true));
        cells_[static_cast<std::size_t>(k)] = cell;
    }
    render({});
}

void PermanenceColumn::render(const std::array<HistoryCell, 12>& cells)
{
    for (std::size_t k = 0; k < cells.size(); ++k) {
        QLabel* label = cells_[k];
        label->setText(toQString(cells[k].text));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colourOf(cells[k].colour));
        label->setPalette(palette);
    }
}

} // namespace vantora::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_message_box.h"

#include "ui/fonts.h"
#include "ui/x11_window_type.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace vantora::ui {

ErrorMessageBox::ErrorMessageBox(const QString& caption, const QString& message, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, caption, message, QMessageBox::Ok, parent), view_(new QTextEdit(this))
{
    // The typed text is shown as it is, never read as markup.
    setTextFormat(Qt::PlainText);
    // What a screen reader says as the box opens, after its caption.
    setAccessibleDescription(message);
    setFont(sansSerifFont());
    view_->setObjectName(QStringLiteral("errorText"));
    view_->setReadOnly(true);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Drawn like a label: no frame, no margin, on the box's own background.
    view_->setFrameShape(QFrame::NoFrame);
    view_->document()->setDocumentMargin(0);
    view_->viewport()->setAutoFillBackground(false);
    placeView();
    // The text goes in once the view has its size, so that it is laid out once.
    view_->setPlainText(message);
    // A close box only, as on every window of the program.
    winId();
    markAsToolbar(*windowHandle());
}

void ErrorMessageBox::changeEvent(QEvent* event)
{
    QMessageBox::changeEvent(event);
    // Qt's message box builds its layout anew, around its own label, when the style changes.
    if (event->type() == QEvent::StyleChange) {
        placeView();
    }
}

void ErrorMessageBox::showEvent(QShowEvent* event)
{
    // Sizes the box and centres it over its parent, keeping the frame's left and top edges on the screen.
    QMessageBox::showEvent(event);
    // The right and bottom edges of the frame are kept there too.
    const QRect area = screen()->availableGeometry();
    const QRect outer = geometry().marginsAdded(windowFrame());
    const QPoint inside(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())),
                        std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    if (inside != outer.topLeft()) {
        move(inside);
    }
}

// The window frame around the box. Until the window manager has framed the box, the frame of the parent's window
// stands in for it, as it does when QDialog places the box over its parent.
QMargins ErrorMessageBox::windowFrame() const
{
    const auto around = [](const QWidget* window) {
        const QRect inner = window->geometry();
        const QRect outer = window->frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    QMargins margins = around(this);
    if (parentWidget() != nullptr && margins.isNull()) {
        margins = around(parentWidget()->window());
    }
    return margins;
}

// The view takes the place of Qt's label, which stays hidden and keeps the message as the box's text.
void ErrorMessageBox::placeView()
{
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"), Qt::FindDirectChildrenOnly);
    QLayoutItem* replaced = label != nullptr ? layout()->replaceWidget(label, view_) : nullptr;
    if (replaced == nullptr) {
        // A Qt that lays out its message box otherwise shows the message its own way.
        view_->hide();
        return;
    }
    delete replaced;
    label->hide();
    view_->setFixedSize(viewSize());
}

QSize ErrorMessageBox::viewSize()
{
    ensurePolished();
    // The room on the screen: its available area less the window frame.
    const QWidget* anchor = parentWidget() != nullptr ? parentWidget()->window() : this;
    const QMargins outside = windowFrame();
    const QSize room = anchor->screen()->availableGeometry().size() -
                       QSize(outside.left() + outside.right(), outside.top() + outside.bottom());
    // What the box needs around the view: its margins, the icon and the button.
    const QSize probeSize(1000, 1000);
    view_->setFixedSize(probeSize);
    layout()->invalidate();
    const QSize around = layout()->totalMinimumSize() - probeSize;

    // A text that needs wrapping gets the width that Qt's message box gives a wrapped text: half the screen's width,
    // at most 500 pixels. A shorter text gets the width it needs; a taller one scrolls.
    const int width = std::max(1, std::min(room.width() / 2, 500) - around.width());
    const QSize most = room - around;
    // A text that surely fills the room needs no layout to tell: even without a single gap at the ends of its lines
    // it would take more lines than the room has.
    const QFontMetricsF metrics(view_->document()->defaultFont());
    if (text().size() > 1000 && metrics.horizontalAdvance(text()) / width * metrics.lineSpacing() > most.height()) {
        return {width, most.height()};
    }
    QTextDocument document;
    document.setDefaultFont(view_->document()->defaultFont());
    document.setDefaultTextOption(view_->document()->defaultTextOption());
    document.setDocumentMargin(0);
    document.setPlainText(text());
    document.setTextWidth(width);
    return QSize(qCeil(document.idealWidth()), qCeil(document.size().height())).boundedTo(most);
}

} // namespace vantora::ui

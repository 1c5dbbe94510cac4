// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the main window and the seven dialogs shows whole in the fixed layout, and every window lies on the
// screen, under whatever font configuration and screen the test runs with (the declared font or a machine without it;
// a large screen or a small one), and every caption stays whole in its title bar.

#include "engine/session.h"
#include "ui/anfangssaldo_dialog.h"
#include "ui/beenden_frage_dialog.h"
#include "ui/beenden_mit_gewinn_dialog.h"
#include "ui/fiktiver_verlust_dialog.h"
#include "ui/fonts.h"
#include "ui/hub_dialog.h"
#include "ui/info_dialog.h"
#include "ui/main_window.h"
#include "ui/screen_place.h"
#include "ui/verlustbegrenzung_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantora::ui {
namespace {

// Closes every dialog by its close box: the window only has to be shown.
class ClosingPort : public SessionPort
{
public:
    DialogButton openDialog(Dialog, Session&) override { return DialogButton::CloseBox; }
    void showError(std::string_view) override {}
    void focusInput() override {}
};

struct Ink
{
    const QWidget* widget;
    QRect rect; // in the window's coordinates
};

QString describe(const QWidget* widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    }
    return QStringLiteral("%1 \"%2\" (%3)").arg(widget->metaObject()->className(), text, widget->objectName());
}

// Where a control's text (or, for a field, the control itself) is drawn, after checking that the text fits the
// control: a label its whole text, a button its caption with a margin, a check box its box and caption.
std::optional<Ink> inkOf(const QWidget& window, const QWidget* widget, QStringList& faults)
{
    const QRect geometry(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty()) {
            return std::nullopt;
        }
        const QSize hint = label->sizeHint();
        // The height has a pixel to spare: a line's height includes room below the descenders.
        if (hint.width() > label->width() || hint.height() > label->height() + 1) {
            faults << QStringLiteral("%1 needs %2×%3, has %4×%5")
                          .arg(describe(label))
                          .arg(hint.width())
                          .arg(hint.height())
                          .arg(label->width())
                          .arg(label->height());
        }
        return Ink{widget,
                   QStyle::alignedRect(Qt::LeftToRight, label->alignment(), hint.boundedTo(label->size()), geometry)};
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        if (box->sizeHint().width() > box->width()) {
            faults << describe(box) + QStringLiteral(" is cut");
        }
        return Ink{widget, QRect(geometry.topLeft(), QSize(box->sizeHint().width(), geometry.height()))};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        constexpr int Margin = 4; // on each side, between the caption and the button's edge
        if (button->fontMetrics().horizontalAdvance(button->text()) + 2 * Margin > button->width()) {
            faults << describe(button) + QStringLiteral(" fills its button");
        }
        return Ink{widget, geometry};
    }
    if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
        return Ink{widget, geometry};
    }
    return std::nullopt;
}

// The faults of a window: texts cut, texts outside the window, texts covered by or covering another control.
QStringList textFaults(const QWidget& window, QRect area)
{
    QStringList faults;
    std::vector<Ink> inks;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->window() != &window) {
            continue;
        }
        if (auto ink = inkOf(window, widget, faults)) {
            inks.push_back(*ink);
        }
    }
    for (std::size_t i = 0; i < inks.size(); ++i) {
        if (!area.contains(inks[i].rect)) {
            faults << describe(inks[i].widget) + QStringLiteral(" lies outside the window");
        }
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
            if (inks[i].rect.intersects(inks[j].rect)) {
                faults << describe(inks[i].widget) + QStringLiteral(" and ") + describe(inks[j].widget) +
                              QStringLiteral(" overlap");
            }
        }
    }
    return faults;
}

// Whether the window's caption stays whole in its title bar, where the window manager also puts a window icon and a
// close box, each about as wide as the bar is high, with some padding. The window managers of a stock desktop
// (openbox, xfwm) draw the caption in the bold sans-serif face at 8 point; the outer width is the one the layout gives.
QString captionFault(const QWidget& window)
{
    QFont titleFont(QStringLiteral("sans-serif"), 8);
    titleFont.setStyleHint(QFont::SansSerif);
    titleFont.setBold(true);
    constexpr int Decoration = 2 * layout::TitleBarHeight + 16;
    const int needed = QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + Decoration;
    const int outer = window.width() + 2 * layout::FrameBorder;
    if (needed <= outer) {
        return {};
    }
    return QStringLiteral("the caption \"%1\" needs a window %2 pixels wide in %3, which is %4")
        .arg(window.windowTitle(), QString::number(needed), QFontInfo(titleFont).family(), QString::number(outer));
}

using DialogMaker = std::pair<const char*, std::function<SessionDialog*()>>;

const std::vector<DialogMaker>& dialogMakers()
{
    static const std::vector<DialogMaker> makers{
        {"Anfangssaldo", [] { return new AnfangssaldoDialog; }},
        {"Fiktiver Verlust", [] { return new FiktiverVerlustDialog; }},
        {"Hub", [] { return new HubDialog; }},
        {"Beenden mit Gewinn", [] { return new BeendenMitGewinnDialog; }},
        {"Verlustbegrenzung", [] { return new VerlustbegrenzungDialog; }},
        {"Beenden?", [] { return new BeendenFrageDialog; }},
        {"Info", [] { return new InfoDialog; }},
    };
    return makers;
}

} // namespace

class LayoutFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Which face the configuration gave, for the log.
        qInfo("face: %s, scale %.3f", qPrintable(QFontInfo(sansSerifFont()).family()), fallbackScale());
    }

    void mainWindow()
    {
        ClosingPort port;
        Session session(port);
        MainWindow window(session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The whole window lies on the screen, whatever its size.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(available.contains(window.frameGeometry()));

        QWidget* client = window.centralWidget();
        QStringList faults = textFaults(*client, client->rect());
        faults << captionFault(window);
        faults.removeAll(QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Every title of the menu bar is shown, none pushed into the overflow.
        QMenuBar* bar = window.menuBar();
        for (QAction* action : bar->actions()) {
            QVERIFY2(bar->rect().contains(bar->actionGeometry(action)), qPrintable(action->text()));
        }
        auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow == nullptr || !overflow->isVisible());
    }

    void eachDialog_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < dialogMakers().size(); ++i) {
            QTest::newRow(dialogMakers()[i].first) << static_cast<int>(i);
        }
    }

    void eachDialog()
    {
        QFETCH(int, index);
        const std::unique_ptr<SessionDialog> dialog(dialogMakers()[static_cast<std::size_t>(index)].second());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(dialog->frameGeometry()));
        // It opens left of the main window, as on the screen the layout was made for.
        QVERIFY(dialog->frameGeometry().right() < placeOnScreen(MainWindowOuter).x());
        QStringList faults = textFaults(*dialog, dialog->rect());
        faults << captionFault(*dialog);
        faults.removeAll(QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

} // namespace vantora::ui

QTEST_MAIN(vantora::ui::LayoutFitTest)
#include "layout_fit_test.moc"

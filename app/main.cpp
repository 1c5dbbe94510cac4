// The program start: the engine's session, the Qt side of its port and the main window with its dialogs, wired
// together here and nowhere else.

#include "mainwindow.h"
#include "qtsessionport.h"
#include "session.h"
#include "toolkittranslation.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantora"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vantora")));
    QTranslator toolkitTexts;
    if (vantora::ui::loadToolkitTranslation(toolkitTexts)) {
        QApplication::installTranslator(&toolkitTexts);
    }
    vantora::ui::QtSessionPort port;
    vantora::Session session(port);
    vantora::ui::MainWindow window(session);
    port.attach(window);
    window.show();
    return QApplication::exec();
}

// The program start: the engine's session, the Qt side of its port and the main window with its dialogs, wired
// together here and nowhere else.

#include "mainwindow.h"
#include "platformchoice.h"
#include "qtsessionport.h"
#include "session.h"
#include "toolkittranslation.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <span>

int main(int argc, char* argv[])
{
    const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
    if (const auto platform = vantora::app::requestedPlatform(environment, std::span(argv, argc))) {
        qputenv("QT_QPA_PLATFORM", platform->c_str());
    }
    QApplication app(argc, argv);
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fputs("vantora: runs natively on Wayland, where its window can be kept neither on top nor in its place "
                   "(through XWayland, with DISPLAY set, it can)\n",
                   stderr);
    }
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

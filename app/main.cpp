// SPDX-License-Identifier: GPL-3.0-or-later
// The program start: the engine's session, the Qt side of its port and the main window with its dialogs, wired
// together here and nowhere else.

#include "app/platform_choice.h"
#include "engine/session.h"
#include "script/window_controller.h"
#include "ui/journal_messages.h"
#include "ui/main_window.h"
#include "ui/qt_session_port.h"
#include "ui/toolkit_translation.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <variant>
#include <vector>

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
    QApplication::setApplicationVersion(QStringLiteral(VANTORA_VERSION));

    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.push_back(argument.toStdString());
    }
    const auto read =
        vantora::script::WindowController::readArguments(arguments, QApplication::applicationVersion().toStdString());
    if (const auto* refused = std::get_if<vantora::script::Reply>(&read)) {
        const vantora::script::Step& refusal = refused->steps.front();
        std::fputs(refusal.text.c_str(), refusal.exitCode == 0 ? stdout : stderr);
        return refusal.exitCode;
    }

    vantora::ui::QtSessionPort port;
    vantora::Session session(port);
    vantora::ui::MainWindow window(session);
    port.attach(window);

    const vantora::script::Reply started =
        window.controller().start(std::get<vantora::script::Options>(read), vantora::ui::journalFolder(),
                                  QApplication::applicationVersion().toStdString());
    for (const vantora::script::Step& step : started.steps) {
        if (step.kind == vantora::script::Step::Kind::Refuse) {
            // Shown before any window of the program stands.
            vantora::ui::showJournalFailure(step.text, nullptr);
            return step.exitCode;
        }
        window.carryOut(vantora::script::Reply{{step}});
    }
    window.show();
    return QApplication::exec();
}

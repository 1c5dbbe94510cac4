// SPDX-License-Identifier: GPL-3.0-or-later
// The program start: the engine's session, the Qt side of its port and the main window with its dialogs, wired
// together here and nowhere else.

#include "app/platform_choice.h"
#include "engine/session.h"
#include "ui/main_window.h"
#include "ui/qt_session_port.h"
#include "ui/session_journal.h"
#include "ui/toolkit_translation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

// Runs in two phases. First come the settings Qt needs early: the platform choice, then the
// application object, its texts and the command line, which may end the program before a session
// exists. Then the port, session and window are built on the stack, each relying on the one
// before, and an earlier session is replayed if asked. The journal joins only after that replay,
// just before the first rendering and the event loop.
int main(int argc, char* argv[])
{
    const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
    // Must precede the QApplication, whose constructor loads the platform plugin. With
    // XDG_SESSION_TYPE=wayland and DISPLAY=:0 this yields "xcb;wayland", which Qt tries from left
    // to right.
    if (const auto platform = vantora::app::requestedPlatform(environment, std::span(argv, argc))) {
        qputenv("QT_QPA_PLATFORM", platform->c_str());
    }
    QApplication app(argc, argv);
    // Asks for the plugin really loaded, so it also covers a fallback from xcb and a platform the
    // user chose.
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
    // Set before the options are processed, because --version prints it; a new journal receives it
    // too.
    QApplication::setApplicationVersion(QStringLiteral(VANTORA_VERSION));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Vantora"));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption noJournal(QStringLiteral("no-journal"), QStringLiteral("Keine Sitzung mitschreiben."));
    const QCommandLineOption resume(
        QStringLiteral("resume"),
        QStringLiteral("Die letzte mitgeschriebene Sitzung fortsetzen, oder die der angegebenen Datei."));
    options.addOption(noJournal);
    options.addOption(resume);
    options.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Sitzung zum Fortsetzen (mit --resume)."),
                                  QStringLiteral("[DATEI]"));
    // Exits the process itself for --help, --version or an unknown option.
    options.process(app);
    const QStringList files = options.positionalArguments();
    // A file without --resume, or two files, ends here with exit code 2; showHelp does not return.
    if (files.size() > 1 || (!files.isEmpty() && !options.isSet(resume))) {
        options.showHelp(2);
    }

    vantora::ui::QtSessionPort port;
    vantora::Session session(port);
    vantora::ui::MainWindow window(session);
    // The port comes first because the session needs it, so it can learn of the window only now.
    port.attach(window);

    // A resumed session goes on in its own journal; a journal that does not replay is left as it is.
    std::optional<QString> resumed;
    if (options.isSet(resume)) {
        const std::optional<QString> file =
            files.isEmpty() ? vantora::ui::SessionJournal::latest() : std::optional<QString>(files.first());
        if (!file) {
            vantora::ui::showResumeRefusal(
                {vantora::ui::SessionJournal::folder(), 0, QStringLiteral("Dort liegt keine Sitzung.")}, nullptr);
        } else if (const auto refusal = vantora::ui::resumeJournal(*file, session, window.kept())) {
            vantora::ui::showResumeRefusal(*refusal, nullptr);
        } else {
            resumed = file;
        }
    }
    vantora::ui::SessionJournal journal;
    // Declared after its parent, the journal is destroyed first and leaves the window's children;
    // the other way round, the window would delete a stack object.
    journal.setParent(&window);
    if (!options.isSet(noJournal)) {
        // Empty after a refusal too, so play then begins in a new journal.
        if (resumed) {
            journal.continueIn(*resumed);
        } else {
            journal.startNew(QApplication::applicationVersion());
        }
        window.setJournal(&journal);
    }
    window.render();
    window.show();
    return QApplication::exec();
}

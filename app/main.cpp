// SPDX-License-Identifier: GPL-3.0-or-later
// The program start: the engine's session, the Qt side of its port and the main window with its dialogs, wired
// together here and nowhere else.

#include "app/platform_choice.h"
#include "engine/session.h"
#include "script/session_journal.h"
#include "ui/journal_messages.h"
#include "ui/main_window.h"
#include "ui/qt_session_port.h"
#include "ui/toolkit_translation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>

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
    options.process(app);
    const QStringList files = options.positionalArguments();
    if (files.size() > 1 || (!files.isEmpty() && !options.isSet(resume))) {
        options.showHelp(2);
    }

    vantora::ui::QtSessionPort port;
    vantora::Session session(port);
    vantora::ui::MainWindow window(session);
    port.attach(window);

    // A resumed session goes on in its own journal; a journal that does not replay is left as it is.
    std::optional<std::filesystem::path> resumed;
    std::optional<vantora::script::PendingCommand> pending;
    if (options.isSet(resume)) {
        const auto named = files.isEmpty() ? std::nullopt : std::optional(vantora::ui::toPath(files.first()));
        const auto outcome =
            vantora::script::resumeSession(vantora::ui::journalFolder(), named, session, window.kept(), &pending);
        const auto* refusal = std::get_if<vantora::script::ResumeRefusal>(&outcome);
        if (refusal != nullptr && refusal->inUse) {
            // One window per journal: a second one would write its own commands between the first one's.
            vantora::ui::showJournalFailure(refusal->message(), nullptr);
            return 1;
        }
        if (refusal != nullptr) {
            vantora::ui::showResumeRefusal(refusal->message(), nullptr);
        } else {
            resumed = std::get<std::filesystem::path>(outcome);
        }
    }
    vantora::script::SessionJournal journal;
    if (!options.isSet(noJournal)) {
        const bool opened =
            resumed ? journal.continueIn(*resumed)
                    : journal.startNew(vantora::ui::journalFolder(), QApplication::applicationVersion().toStdString());
        if (!opened && journal.inUse()) {
            // One window per journal: a second one would write its own commands between the first one's.
            vantora::ui::showJournalFailure(journal.failure(), nullptr);
            return 1;
        }
        if (!opened) {
            vantora::ui::showJournalFailure(journal.failure(), &window);
        }
        window.setJournal(&journal);
    }
    if (resumed && pending) {
        // The command whose dialog waited when the program ended runs again, its dialogs answered as before, up to
        // the one that waited, which opens again.
        window.setPending(*std::move(pending));
    }
    window.render();
    window.show();
    return QApplication::exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's figures, offscreen, each on a line of its own:
//   - Enter to displays updated: one coup typed and confirmed with Enter, the cycle, and the main window repainted,
//     over 1,000 coups with every game on (median and 99th percentile); with the journal on also Enter to its lines
//     made durable, which the window does once it has painted;
//   - start-up: from the start of main() to the main window with its seven dialogs built and shown, against the same
//     for a bare Qt window, each measured inside a fresh process of this same program, alternating (and, for
//     information, for a bare window that shows one line of text);
//   - peak memory of such a process showing the main window with its dialogs, against one showing a bare window;
//   - the heap's growth a coup over an evening of 5,000 coups with the journal on: over the first 1,000 (the caches of
//     the window's texts filling) and over the 4,000 after them;
//   - for information, what building and showing the main window costs in a warm process, against a bare window.

#include "engine/session.h"
#include "script/session_journal.h"
#include "ui/journal_messages.h"
#include "ui/main_window.h"
#include "ui/qt_session_port.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantora;
using Clock = std::chrono::steady_clock;

// The real port with every dialog built, but a player who answers at once: confirms "Fiktiver Verlust" and closes
// every other dialog, so that nothing waits in a modal loop.
class PromptPlayer : public ui::QtSessionPort
{
public:
    DialogButton openDialog(Dialog dialog, Session& session) override
    {
        if (dialog == Dialog::FiktiverVerlust && session.press(dialog, DialogButton::Ok)) {
            return DialogButton::Ok;
        }
        return DialogButton::CloseBox;
    }
};

struct Program
{
    PromptPlayer port;
    Session session{port};
    ui::MainWindow window{session};

    Program() { port.attach(window); }

    void show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            qFatal("the main window was not shown");
        }
    }
};

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// The moment the window learns that it has painted what a command changed.
class PaintWatch : public QObject
{
public:
    Clock::time_point painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == ui::MainWindow::paintedEvent()) {
            painted = Clock::now();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The window with every game on and its session started, the journal on if asked, in a folder of its own; the coups
// come from a wheel of a fixed seed.
struct Evening
{
    PaintWatch watch;
    Program program;
    QTemporaryDir folder;
    script::SessionJournal journal;
    QLineEdit* input = nullptr;
    std::mt19937 wheel{20261215};
    std::uniform_int_distribution<int> pocket{0, 36};

    explicit Evening(bool journalOn)
    {
        if (journalOn) {
            journal.startNew(ui::toPath(folder.path()), "bench");
            program.window.setJournal(&journal);
        }
        program.show();
        program.session.startSession();
        program.session.state.Games = {true, true, true};
        input = program.window.findChild<QLineEdit*>(QStringLiteral("inputBox"));
        program.window.installEventFilter(&watch);
    }

    void typeNext() { input->setText(QString::number(pocket(wheel))); }
    // Enter, and the repaint of what changed, as the event loop does it next.
    void enter()
    {
        QTest::keyClick(input, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// With the journal on, each coup's lines are written to a file of the evening's folder, and made durable once the
// window has painted; the next Enter follows at once.
void enterToRepaint(bool journalOn)
{
    Evening evening(journalOn);
    std::vector<double> painted;
    std::vector<double> settled;
    for (int i = 0; i < 1100; ++i) {
        evening.typeNext();
        const auto start = Clock::now();
        evening.enter();
        const auto end = Clock::now();
        if (evening.watch.painted < start) {
            qFatal("the window did not say that it had painted");
        }
        if (i >= 100) {
            painted.push_back(microseconds(evening.watch.painted - start));
            settled.push_back(microseconds(end - start));
        }
    }
    const char* name = journalOn ? "enter_to_repaint_journal" : "enter_to_repaint";
    std::printf("%s_median_us %.1f\n", name, percentile(painted, 0.5));
    std::printf("%s_p99_us %.1f\n", name, percentile(painted, 0.99));
    if (journalOn) {
        std::printf("enter_to_durable_journal_median_us %.1f\n", percentile(settled, 0.5));
        std::printf("enter_to_durable_journal_p99_us %.1f\n", percentile(settled, 0.99));
    }
}

#ifdef __GLIBC__
// The heap in use over an evening of 5,000 coups with the journal on: what it grows by a coup over the first 1,000
// and over the 4,000 after them.
void memoryOverAnEvening()
{
    Evening evening(true);
    const auto inUse = [] { return static_cast<double>(mallinfo2().uordblks); };
    const double start = inUse();
    double after1000 = 0;
    for (int i = 1; i <= 5000; ++i) {
        evening.typeNext();
        evening.enter();
        if (i == 1000) {
            after1000 = inUse();
        }
    }
    std::printf("heap_growth_first_1000_coups_bytes_per_coup %.1f\n", (after1000 - start) / 1000);
    std::printf("heap_growth_next_4000_coups_bytes_per_coup %.1f\n", (inUse() - after1000) / 4000);
}
#endif

double showBare()
{
    const auto start = Clock::now();
    QWidget window;
    window.resize(196, 631);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        qFatal("the bare window was not shown");
    }
    return microseconds(Clock::now() - start);
}

double showProgram()
{
    const auto start = Clock::now();
    Program program;
    program.show();
    return microseconds(Clock::now() - start);
}

// Within one warm process: what building and showing the main window with its dialogs adds, against a bare
// window, once the toolkit has loaded its fonts and styles.
void warmStartUp()
{
    showBare();
    showProgram();
    std::vector<double> bare;
    std::vector<double> full;
    for (int round = 0; round < 15; ++round) {
        bare.push_back(showBare());
        full.push_back(showProgram());
    }
    std::printf("warm_show_bare_window_us %.0f\n", percentile(bare, 0.5));
    std::printf("warm_show_main_window_us %.0f\n", percentile(full, 0.5));
}

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// A child shows one kind of window, prints the time from its start to the window shown in microseconds and its
// peak memory in KiB, and ends. "bare" is an empty window, "text" one that shows a line of text, "full" the program.
template <typename Window>
int showAndReport(Window& window, Clock::time_point started)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    std::printf("%.0f ", microseconds(Clock::now() - started));
    QCoreApplication::processEvents();
    std::printf("%ld\n", peakKilobytes());
    return 0;
}

int child(const QString& kind, Clock::time_point started)
{
    if (kind == QLatin1String("full")) {
        Program program;
        return showAndReport(program.window, started);
    }
    QLabel window(kind == QLatin1String("text") ? QStringLiteral("Vantora") : QString());
    window.resize(196, 631);
    return showAndReport(window, started);
}

struct ChildFigures
{
    double startupMicroseconds = 0;
    long peakKilobytes = 0;
};

ChildFigures runChild(const QString& kind)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind});
    process.waitForFinished(60000);
    const QList<QByteArray> fields = process.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 2) {
        qFatal("the child showing a %s window gave no figures", qPrintable(kind));
    }
    return {fields[0].toDouble(), fields[1].toLong()};
}

// Whole processes: from the start of main() to the window shown, and the peak memory, alternating between a bare
// window and the program's.
void childProcesses()
{
    std::vector<double> bareStart;
    std::vector<double> fullStart;
    std::vector<double> bareMemory;
    std::vector<double> fullMemory;
    std::vector<double> textStart;
    std::vector<double> textMemory;
    for (int round = 0; round < 11; ++round) {
        const ChildFigures bare = runChild(QStringLiteral("bare"));
        const ChildFigures full = runChild(QStringLiteral("full"));
        const ChildFigures text = runChild(QStringLiteral("text"));
        textStart.push_back(text.startupMicroseconds);
        textMemory.push_back(static_cast<double>(text.peakKilobytes));
        bareStart.push_back(bare.startupMicroseconds);
        fullStart.push_back(full.startupMicroseconds);
        bareMemory.push_back(static_cast<double>(bare.peakKilobytes));
        fullMemory.push_back(static_cast<double>(full.peakKilobytes));
    }
    const double bareStartMedian = percentile(bareStart, 0.5);
    const double fullStartMedian = percentile(fullStart, 0.5);
    std::printf("startup_bare_window_us %.0f\n", bareStartMedian);
    std::printf("startup_main_window_us %.0f\n", fullStartMedian);
    std::printf("startup_ratio %.2f\n", fullStartMedian / bareStartMedian);
    std::printf("startup_text_window_us %.0f\n", percentile(textStart, 0.5));
    const double bareMemoryMedian = percentile(bareMemory, 0.5);
    const double fullMemoryMedian = percentile(fullMemory, 0.5);
    std::printf("peak_memory_bare_window_kib %.0f\n", bareMemoryMedian);
    std::printf("peak_memory_main_window_kib %.0f\n", fullMemoryMedian);
    std::printf("peak_memory_text_window_kib %.0f\n", percentile(textMemory, 0.5));
    std::printf("peak_memory_ratio %.3f\n", fullMemoryMedian / bareMemoryMedian);
}

} // namespace

int main(int argc, char* argv[])
{
    const auto started = Clock::now();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--child")) {
        return child(args[2], started);
    }
    enterToRepaint(false);
    enterToRepaint(true);
#ifdef __GLIBC__
    memoryOverAnEvening();
#endif
    childProcesses();
    warmStartUp();
    return 0;
}

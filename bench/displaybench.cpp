// Runs of generations on a real display (an X server, normally Xvfb), as a
// user sees them: "Start" with the wait 0 and a limit of 20,000 generations
// at n = 100 and n = 20, timed from the click to the end of the run, with
// the repaints of the surface counted meanwhile; runs of 100,000 generations
// at n = 100 with the history, the end-state recognition and the population
// chart following the field and without them, in 21 pairs; and the
// time from a press on the surface during a fast run until the press shows
// on the screen; the resident memory of the program itself right after it
// started, once its window is up and nothing changes any more; and the time
// from starting it until its window is shown, against a bare Qt window of
// the same size. Another build of the program named as the argument
// (cellwright_display_bench /path/to/cellwright) is started for these last
// two instead of this build's.
//
// The press comes from a second connection to the X server through the XTest
// extension, as from a real mouse, and the screen is read back through that
// connection, so both clocks sit outside the program. The press places a
// blinker on an empty field: its middle cell stays alive from then on, so
// its colour on the screen tells that the press was painted and shown.
//
// Ends with one line for scripts:
//   display_gen_per_s=<n = 100> display_gen_per_s_n20=<n = 20>
//   refreshes_per_s=<surface repaints per second at n = 100>
//   display_gen_per_s_following=<median with history, recognition, chart>
//   display_gen_per_s_not_following=<median without them>
//   following_cost_pct=<how much slower with them, median of the pairs>
//   press_to_screen_ms=<median of the presses>
//   rss_start_kb=<resident memory of the program after start, in KiB>
//   start_ms=<median time from starting the program until its window is shown>
//   start_ratio=<that over the same for a bare Qt window of the same size>

#include "app/window/fieldlife.h"
#include "app/window/tform1.h"
#include "bench/xtestpress.h"
#include "bench/xwindowwait.h"
#include "view/paintbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>


#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int RunLength = 20000;
constexpr int ComparedRunLength = 100000;

class RepaintCounter : public QObject
{
public:
    explicit RepaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

struct RunFigures
{
    double generationsPerSecond;
    double refreshesPerSecond;
};

RunFigures timeRun(TForm1 &form, int cellsPerRow, int length = RunLength)
{
    form.Edit1->setText(QString::number(cellsPerRow));
    form.Edit2->setText(QStringLiteral("50"));
    form.Edit4->setText(QStringLiteral("0"));
    form.Button1->click();
    form.Edit3->setText(QString::number(form.GenerationCount + length));
    QCoreApplication::processEvents();

    RepaintCounter repaints(form.PaintBox1);
    QElapsedTimer clock;
    clock.start();
    form.Button2->click(); // returns when the run has ended
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    return {length / seconds, repaints.count / seconds};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct FollowingFigures
{
    double following;
    double notFollowing;
    double costPercent; // the median of the pairs' ratios
};

// Pairs of runs, one with and one without, the order changing from pair to
// pair; each pair's ratio holds while the machine's speed drifts.
FollowingFigures compareFollowing(TForm1 &form)
{
    constexpr int Pairs = 21;
    std::vector<double> following;
    std::vector<double> notFollowing;
    std::vector<double> ratios;
    for (int pair = 0; pair < Pairs; ++pair) {
        for (const bool on : {pair % 2 == 0, pair % 2 != 0}) {
            form.FieldLife->setFollowing(on);
            (on ? following : notFollowing).push_back(timeRun(form, 100, ComparedRunLength).generationsPerSecond);
        }
        ratios.push_back(notFollowing.back() / following.back());
    }
    form.FieldLife->setFollowing(true);
    return {median(following), median(notFollowing), (median(ratios) - 1) * 100};
}

double medianPressToScreen(TForm1 &form)
{
    form.Edit1->setText(QStringLiteral("100"));
    form.Edit2->setText(QStringLiteral("0"));
    form.Edit3->setText(QStringLiteral("0"));
    form.Edit4->setText(QStringLiteral("0"));
    form.EnvironmentOn = false; // no event may cover a watched cell
    form.Button1->click();
    if (!form.BlinkerMode)
        form.Button5->click();

    std::vector<double> delays;
    std::atomic<bool> finished = false;
    std::thread presser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int press = 0; press < 15; ++press) {
            // Cells in a diagonal row, each well apart from the blinkers before.
            const int cell = 10 + press * 5; // 1-based row and column
            const QPoint inside((cell - 1) * 5 + 2, (cell - 1) * 5 + 2);
            const QPoint onScreen = form.PaintBox1->mapToGlobal(inside);
            delays.push_back(pressAndWatch(onScreen.x(), onScreen.y(), 0x008000));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        finished = true;
    });
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (finished)
            form.Button3->click();
    });
    stopper.start(10);
    form.Button2->click();
    presser.join();

    if (std::any_of(delays.begin(), delays.end(), [](double ms) { return ms < 0; }))
        return -1;
    return median(delays);
}

// VmRSS of a process, in KiB; -1 once it is gone.
long residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Starts the program on the same display and reads its resident memory once
// it has held still for a second (its window shown, its fonts loaded).
long residentMemoryAfterStart(const QString &programFile)
{
    QProcess program;
    program.start(programFile, {});
    if (!program.waitForStarted())
        return -1;
    long last = -1;
    long resident = -1;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer still;
    still.start();
    while (clock.elapsed() < 20000 && still.elapsed() < 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        resident = residentKb(program.processId());
        if (resident < 0)
            break;
        if (resident != last)
            still.restart();
        last = resident;
    }
    program.terminate();
    program.waitForFinished();
    return resident;
}

// Milliseconds from starting `program` until its window is viewable on the
// display, or a negative number when none came within 20 seconds.
double startToWindowMs(const QString &program)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted())
        return -1;
    const bool shown = waitForWindowOfProcess(process.processId(), 20000);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    process.terminate();
    process.waitForFinished();
    return shown ? ms : -1;
}

struct StartFigures
{
    double programMs;
    double bareWindowMs;
};

// Medians of 15 starts of each, taken in turn so that both meet the same
// state of the machine.
StartFigures medianStartToWindow(const QString &programFile)
{
    std::vector<double> program, bare;
    for (int i = 0; i < 15; ++i) {
        program.push_back(startToWindowMs(programFile));
        bare.push_back(startToWindowMs(QStringLiteral(BARE_WINDOW_PROGRAM)));
    }
    return {median(program), median(bare)};
}

} // namespace

int main(int argc, char **argv)
{
    prepareXThreads();
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "This benchmark needs an X display (QT_QPA_PLATFORM=xcb).\n");
        return 2;
    }
    // The program whose start is measured: this build's, or another one
    // named on the command line (an older build, for a comparison).
    const QStringList arguments = QCoreApplication::arguments();
    const QString programFile = arguments.size() > 1 ? arguments.at(1) : QStringLiteral(CELLWRIGHT_PROGRAM);
    const long rssStartKb = residentMemoryAfterStart(programFile);
    std::printf("resident memory of the program after start: %ld KiB\n", rssStartKb);
    const StartFigures start = medianStartToWindow(programFile);
    TForm1 form;
    form.setTempo(RunTempo::AsFastAsPossible);
    form.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents();

    const RunFigures large = timeRun(form, 100);
    const RunFigures small = timeRun(form, 20);
    // The figures are made without the C library's locale, which Qt set from
    // the environment: they keep their decimal point under German settings.
    const auto print = [](const QString &line) { std::fputs(line.toUtf8().constData(), stdout); };
    print(QStringLiteral("n = 100: %1 generations/s, %2 repaints of the surface/s\n")
              .arg(large.generationsPerSecond, 0, 'f', 0)
              .arg(large.refreshesPerSecond, 0, 'f', 1));
    print(QStringLiteral("n = 20:  %1 generations/s, %2 repaints of the surface/s\n")
              .arg(small.generationsPerSecond, 0, 'f', 0)
              .arg(small.refreshesPerSecond, 0, 'f', 1));
    const FollowingFigures compared = compareFollowing(form);
    const double costPercent = compared.costPercent;
    print(QStringLiteral("n = 100, medians of 21 pairs: %1 generations/s with history, recognition and chart, %2 "
                         "without (%3 % slower)\n")
              .arg(compared.following, 0, 'f', 0)
              .arg(compared.notFollowing, 0, 'f', 0)
              .arg(costPercent, 0, 'f', 1));
    print(QStringLiteral("start to a shown window, medians of 15: %1 ms, a bare Qt window %2 ms (%3 ×)\n")
              .arg(start.programMs, 0, 'f', 1)
              .arg(start.bareWindowMs, 0, 'f', 1)
              .arg(start.programMs / start.bareWindowMs, 0, 'f', 2));
    const double pressMs = medianPressToScreen(form);
    print(QStringLiteral("press to screen during a run at n = 100: median %1 ms\n").arg(pressMs, 0, 'f', 1));
    print(QStringLiteral("display_gen_per_s=%1 display_gen_per_s_n20=%2 refreshes_per_s=%3 "
                         "display_gen_per_s_following=%4 display_gen_per_s_not_following=%5 following_cost_pct=%6 "
                         "press_to_screen_ms=%7 rss_start_kb=%8 start_ms=%9 start_ratio=%10\n")
              .arg(large.generationsPerSecond, 0, 'f', 0)
              .arg(small.generationsPerSecond, 0, 'f', 0)
              .arg(large.refreshesPerSecond, 0, 'f', 1)
              .arg(compared.following, 0, 'f', 0)
              .arg(compared.notFollowing, 0, 'f', 0)
              .arg(costPercent, 0, 'f', 1)
              .arg(pressMs, 0, 'f', 1)
              .arg(qlonglong(rssStartKb))
              .arg(start.programMs, 0, 'f', 1)
              .arg(start.programMs / start.bareWindowMs, 0, 'f', 2));
    std::fflush(stdout);
    return pressMs < 0 ? 1 : 0;
}

#include "sim/field/errors.h"
#include "sim/run/runloop.h"
#include "sim/run/slicedwait.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include <cstdlib>
#include <limits>
#include <stdexcept>

// The run loop without widgets: the order of its steps, when it stops, and
// how the generation limit is read.
class TestRunLoop : public QObject
{
    Q_OBJECT

private slots:
    void stepsComeInOrder();
    void stopsAtStopOrLimit_data();
    void stopsAtStopOrLimit();
    void badLimitFailsAfterTheFirstGeneration();
    void failingGenerationEndsTheRun();
    void countWrapsAtTheLargestNumber();
    void fastRunShowsAFrameAtATime();
    void fastRunEndsOnItsLastGeneration_data();
    void fastRunEndsOnItsLastGeneration();
    void waitOfAFrameShowsEveryGeneration();
    void tempoPacesASecond_data();
    void tempoPacesASecond();
    void tempoChangesDuringARun();
    void generationBeginsOnItsTurn_data();
    void generationBeginsOnItsTurn();
    void stopDuringThePauseEndsAtOnce();
    void limitAndStopExactAtEveryTempo_data();
    void limitAndStopExactAtEveryTempo();
    void tempoSteps();
    void generationCaption();
    void waitInSlices_data();
    void waitInSlices();
};

namespace {

// A run whose steps log what they are asked and can request a stop while
// events are dispatched, as "Stop" does.
struct LoggedRun
{
    QStringList log;
    QString limitText = QStringLiteral("0");
    std::int32_t stopAt = -1;
    std::int32_t count = 0;
    bool stop = false;
    int limitReads = 0;
    // A clock that only generations move on; by default each takes longer
    // than a frame, so that every generation is shown.
    std::int64_t clock = 0;
    std::int64_t nsPerGeneration = 20'000'000;
    std::int32_t waitMs = 0;
    // How much later than asked each sleep wakes up.
    std::int64_t wakeLateNs = 0;
    RunTempo tempo = RunTempo::AsFastAsPossible;
    // When each generation began, on the clock above, which sleeping moves
    // on too; a stop is requested once it reaches stopAtNs.
    QList<std::int64_t> begins;
    std::int64_t stopAtNs = -1;
    // Called after every dispatch, with the number of generations so far.
    std::function<void(LoggedRun &)> onDispatch;

    RunSteps steps()
    {
        return {
            .nextGeneration =
                [this] {
                    log << QStringLiteral("next");
                    begins << clock;
                    clock += nsPerGeneration;
                },
            .showGeneration = [this](std::int32_t shown) { log << QStringLiteral("show %1").arg(shown); },
            .dispatchPendingEvents =
                [this] {
                    log << QStringLiteral("dispatch");
                    if (stopAt >= 0 && count >= stopAt)
                        stop = true;
                    if (stopAtNs >= 0 && clock >= stopAtNs)
                        stop = true;
                    if (onDispatch)
                        onDispatch(*this);
                },
            .stopRequested =
                [this] {
                    log << QStringLiteral("stop?");
                    return stop;
                },
            .generationLimitText =
                [this] {
                    log << QStringLiteral("limit?");
                    ++limitReads;
                    return limitText;
                },
            .waitMs = waitMs,
            .now = [this] { return clock; },
            .tempo = [this] { return tempo; },
            .sleep =
                [this](int milliseconds) {
                    log << QStringLiteral("sleep %1").arg(milliseconds);
                    clock += std::int64_t(milliseconds) * 1'000'000 + wakeLateNs;
                },
        };
    }

    void run() { runGenerations(steps(), count); }
};

} // namespace

void TestRunLoop::stepsComeInOrder()
{
    LoggedRun run;
    run.limitText = QStringLiteral("2");
    run.run();
    QCOMPARE(run.log, QStringList({"limit?",
                                   "next", "show 1", "dispatch", "stop?", "limit?",
                                   "next", "show 2", "dispatch", "stop?", "limit?"}));
    QCOMPARE(run.count, 2);
}

void TestRunLoop::stopsAtStopOrLimit_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("limitReads");

    QTest::newRow("limit 10 in a fresh program") << 0 << "10" << -1 << 10 << 11;
    QTest::newRow("limit 1 in a fresh program") << 0 << "1" << -1 << 1 << 2;
    QTest::newRow("limit 25 after 10") << 10 << "25" << -1 << 25 << 16;
    // A limit that the count has reached or passed ends the run after one
    // generation.
    QTest::newRow("same limit again") << 10 << "10" << -1 << 11 << 2;
    QTest::newRow("limit below the count") << 20 << "5" << -1 << 21 << 2;
    QTest::newRow("0 is never read again") << 0 << "0" << 7 << 7 << 1;
    QTest::newRow("00 is a number, passed at once") << 0 << "00" << -1 << 1 << 2;
    QTest::newRow(" 0 is a number, passed at once") << 0 << " 0" << -1 << 1 << 2;
    QTest::newRow("negative limit") << 0 << "-3" << -1 << 1 << 2;
    QTest::newRow("count wrapped below the limit") << -5 << "-2" << -1 << -2 << 4;
    QTest::newRow("hexadecimal limit") << 0 << "$A" << -1 << 10 << 11;
    QTest::newRow("stop comes before the limit") << 0 << "3" << 3 << 3 << 3;
}

void TestRunLoop::stopsAtStopOrLimit()
{
    QFETCH(int, start);
    QFETCH(QString, limit);
    QFETCH(int, stopAt);
    QFETCH(int, end);
    QFETCH(int, limitReads);

    LoggedRun run;
    run.count = start;
    run.limitText = limit;
    run.stopAt = stopAt;
    run.run();
    QCOMPARE(run.count, end);
    QCOMPARE(run.limitReads, limitReads);
    QCOMPARE(run.log.count(QStringLiteral("next")), end - start);
    QCOMPARE(run.log.last(), run.stop ? QStringLiteral("stop?") : QStringLiteral("limit?"));
}

void TestRunLoop::badLimitFailsAfterTheFirstGeneration()
{
    LoggedRun run;
    run.limitText = QStringLiteral("abc");
    QString message;
    try {
        run.run();
    } catch (const ConversionError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("'abc' ist kein gültiger Integerwert"));
    QCOMPARE(run.count, 1);
    QCOMPARE(run.log, QStringList({"limit?", "next", "show 1", "dispatch", "stop?", "limit?"}));
}

void TestRunLoop::failingGenerationEndsTheRun()
{
    // The count is taken before the generation; nothing after it runs.
    LoggedRun run;
    RunSteps steps = run.steps();
    steps.nextGeneration = [] { throw ConversionError(QStringLiteral("'x' ist kein gültiger Integerwert")); };
    QVERIFY_THROWS_EXCEPTION(ConversionError, runGenerations(steps, run.count));
    QCOMPARE(run.count, 1);
    QCOMPARE(run.log, QStringList({"limit?"}));
}

void TestRunLoop::countWrapsAtTheLargestNumber()
{
    LoggedRun run;
    run.count = std::numeric_limits<std::int32_t>::max();
    run.limitText = QStringLiteral("-2147483647");
    run.run();
    QCOMPARE(run.count, -2147483647);
    QVERIFY(run.log.contains(QStringLiteral("show -2147483648")));
}

namespace {

// The generations a logged run showed, and the generations after which it
// dispatched events, in order.
QList<int> numbersAfter(const QStringList &log, const QString &entry)
{
    QList<int> numbers;
    int generation = 0;
    for (const QString &line : log) {
        if (line == QLatin1String("next"))
            ++generation;
        else if (line.startsWith(entry))
            numbers << generation;
    }
    return numbers;
}

} // namespace

void TestRunLoop::fastRunShowsAFrameAtATime()
{
    // 10 microseconds a generation: 100,000 generations a second, of which
    // about 60 a second are shown; events are handled every 2 ms at least.
    LoggedRun run;
    run.nsPerGeneration = 10'000;
    run.limitText = QStringLiteral("100000");
    run.run();
    QCOMPARE(run.count, 100000);

    const QList<int> shown = numbersAfter(run.log, QStringLiteral("show"));
    QCOMPARE(shown.first(), 1);
    QCOMPARE(shown.last(), 100000);
    QVERIFY2(shown.size() >= 60 && shown.size() <= 62, qPrintable(QString::number(shown.size())));
    for (int i = 1; i + 1 < shown.size(); ++i)
        QVERIFY2(shown[i] - shown[i - 1] >= 1666, qPrintable(QStringLiteral("shown %1 after %2").arg(shown[i]).arg(shown[i - 1])));

    const QList<int> dispatched = numbersAfter(run.log, QStringLiteral("dispatch"));
    int previous = 0;
    for (const int generation : dispatched) {
        QVERIFY2(generation - previous <= 200, qPrintable(QStringLiteral("no events from %1 to %2").arg(previous).arg(generation)));
        previous = generation;
    }
    QVERIFY(100000 - previous <= 200);
    // Every generation is still tested against the stop and the limit.
    QCOMPARE(run.log.count(QStringLiteral("stop?")), 100000);
}

void TestRunLoop::fastRunEndsOnItsLastGeneration_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("stopAt");

    QTest::newRow("limit between two frames") << "2500" << -1;
    QTest::newRow("limit 1") << "1" << -1;
    // "Stop" pressed after generation 1000, seen at the next dispatch.
    QTest::newRow("stop") << "0" << 1000;
}

void TestRunLoop::fastRunEndsOnItsLastGeneration()
{
    QFETCH(QString, limit);
    QFETCH(int, stopAt);

    LoggedRun run;
    run.nsPerGeneration = 10'000;
    run.limitText = limit;
    run.stopAt = stopAt;
    run.run();
    if (stopAt < 0)
        QCOMPARE(run.count, limit.toInt());
    else
        QVERIFY(run.count >= stopAt && run.count - stopAt <= 200);
    // The generation the run ended with is computed, shown and the last thing shown.
    QCOMPARE(numbersAfter(run.log, QStringLiteral("show")).last(), run.count);
    QCOMPARE(run.log.filter(QStringLiteral("show")).last(), QStringLiteral("show %1").arg(run.count));
}

void TestRunLoop::waitOfAFrameShowsEveryGeneration()
{
    // The clock says the generations came fast, but a wait of a frame asks
    // for each of them to be seen.
    LoggedRun run;
    run.nsPerGeneration = 10'000;
    run.waitMs = 16;
    run.limitText = QStringLiteral("50");
    run.run();
    QCOMPARE(run.log.count(QStringLiteral("next")), 50);
    QCOMPARE(numbersAfter(run.log, QStringLiteral("show")).size(), 50);
    QCOMPARE(numbersAfter(run.log, QStringLiteral("dispatch")).size(), 50);
}

void TestRunLoop::tempoPacesASecond_data()
{
    QTest::addColumn<RunTempo>("tempo");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("generations"); // in one second, give or take one
    QTest::addColumn<int>("wakeLateMs");

    QTest::newRow("1/s") << RunTempo::PerSecond1 << 0 << 1 << 0;
    QTest::newRow("2/s") << RunTempo::PerSecond2 << 0 << 2 << 0;
    QTest::newRow("5/s") << RunTempo::PerSecond5 << 0 << 5 << 0;
    QTest::newRow("10/s") << RunTempo::PerSecond10 << 0 << 10 << 0;
    QTest::newRow("20/s") << RunTempo::PerSecond20 << 0 << 20 << 0;
    QTest::newRow("50/s") << RunTempo::PerSecond50 << 0 << 50 << 0;
    // The wait adds to each generation: 100 + 150 ms apart.
    QTest::newRow("10/s with a wait of 150 ms") << RunTempo::PerSecond10 << 150 << 4 << 0;
    // Each generation begins at most 2 ms after its turn; the lateness does
    // not add up from one generation to the next.
    QTest::newRow("10/s, every sleep waking 2 ms late") << RunTempo::PerSecond10 << 0 << 10 << 2;
}

void TestRunLoop::tempoPacesASecond()
{
    QFETCH(RunTempo, tempo);
    QFETCH(int, waitMs);
    QFETCH(int, generations);
    QFETCH(int, wakeLateMs);

    // Each generation takes 3 ms besides its wait, which it spends inside.
    LoggedRun run;
    run.tempo = tempo;
    run.waitMs = waitMs;
    const std::int64_t late = std::int64_t(wakeLateMs) * 1'000'000;
    run.wakeLateNs = late;
    run.nsPerGeneration = 3'000'000 + std::int64_t(waitMs) * 1'000'000;
    run.stopAtNs = 1'000'000'000;
    run.run();
    QVERIFY2(std::abs(run.count - generations) <= 1, qPrintable(QString::number(run.count)));
    // Every generation is shown, and the run did not go past the second
    // by more than a slice of its pause or one generation.
    QCOMPARE(numbersAfter(run.log, QStringLiteral("show")).size(), run.count);
    QVERIFY2(run.clock < run.stopAtNs + run.nsPerGeneration + WaitSliceMs * 1'000'000 + late,
             qPrintable(QString::number(run.clock)));
    // Evenly spaced: no burst to catch up, and no drift.
    const std::int64_t spacing = 1'000'000'000 / generationsPerSecond(tempo) + std::int64_t(waitMs) * 1'000'000;
    for (int i = 1; i < run.begins.size(); ++i) {
        const std::int64_t afterItsTurn = run.begins[i] - run.begins[0] - i * spacing;
        QVERIFY2(afterItsTurn >= 0 && afterItsTurn <= late,
                 qPrintable(QStringLiteral("generation %1: %2 ns after its turn").arg(i + 1).arg(afterItsTurn)));
    }
}

void TestRunLoop::tempoChangesDuringARun()
{
    // At 1 a second, "+" three times (to 10 a second) in the pause after
    // generation 2, 250 ms after it began; then "−" twice (to 2 a second)
    // in the pause after generation 6.
    LoggedRun run;
    run.tempo = RunTempo::PerSecond1;
    run.nsPerGeneration = 1'000'000;
    run.limitText = QStringLiteral("8");
    bool faster = false;
    bool slower = false;
    run.onDispatch = [&](LoggedRun &r) {
        if (!faster && r.count == 2 && r.clock >= r.begins.last() + 250'000'000) {
            for (int i = 0; i < 3; ++i)
                r.tempo = fasterTempo(r.tempo);
            faster = true;
        }
        if (!slower && r.count == 6) {
            for (int i = 0; i < 2; ++i)
                r.tempo = slowerTempo(r.tempo);
            slower = true;
        }
    };
    run.run();
    QCOMPARE(run.count, 8);
    QCOMPARE(run.tempo, RunTempo::PerSecond2);
    const std::int64_t ms = 1'000'000;
    QCOMPARE(run.begins[1] - run.begins[0], 1000 * ms);
    // The new tempo holds at once: generation 3 comes when its turn at
    // 10 a second has long passed, at the end of the slice the keys came in.
    QVERIFY2(run.begins[2] - run.begins[1] <= 250 * ms + WaitSliceMs * ms,
             qPrintable(QString::number(run.begins[2] - run.begins[1])));
    QCOMPARE(run.begins[3] - run.begins[2], 100 * ms);
    QCOMPARE(run.begins[5] - run.begins[4], 100 * ms);
    QCOMPARE(run.begins[6] - run.begins[5], 500 * ms);
    QCOMPARE(run.begins[7] - run.begins[6], 500 * ms);
}

void TestRunLoop::generationBeginsOnItsTurn_data()
{
    QTest::addColumn<QList<RunTempo>>("tempos"); // of the generations begun
    QTest::addColumn<QList<int>>("beginsMs");    // when each began
    QTest::addColumn<RunTempo>("nextTempo");
    QTest::addColumn<int>("askedMs");
    QTest::addColumn<int>("pauseMs"); // before the next generation

    const RunTempo tenPerSecond = RunTempo::PerSecond10;
    QTest::newRow("on time") << QList<RunTempo>{tenPerSecond, tenPerSecond} << QList<int>{0, 100} << tenPerSecond
                             << 101 << 99;
    QTest::newRow("late by less than a spacing: the next keeps its turn")
        << QList<RunTempo>{tenPerSecond, tenPerSecond} << QList<int>{0, 150} << tenPerSecond << 151 << 49;
    QTest::newRow("late by a whole spacing: the next does not come sooner")
        << QList<RunTempo>{tenPerSecond, tenPerSecond} << QList<int>{0, 200} << tenPerSecond << 201 << 99;
    QTest::newRow("from 1/s to every generation: at once")
        << QList<RunTempo>{RunTempo::PerSecond1} << QList<int>{0} << RunTempo::EveryGeneration << 10 << 0;
    QTest::newRow("from every generation back to 1/s: at once")
        << QList<RunTempo>{RunTempo::PerSecond1, RunTempo::EveryGeneration, RunTempo::EveryGeneration}
        << QList<int>{0, 10, 11} << RunTempo::PerSecond1 << 12 << 0;
}

void TestRunLoop::generationBeginsOnItsTurn()
{
    QFETCH(QList<RunTempo>, tempos);
    QFETCH(QList<int>, beginsMs);
    QFETCH(RunTempo, nextTempo);
    QFETCH(int, askedMs);
    QFETCH(int, pauseMs);

    constexpr std::int64_t ms = 1'000'000;
    RunPacer pacer(0, 0);
    for (int i = 0; i < tempos.size(); ++i) {
        const std::int64_t begin = beginsMs[i] * ms;
        pacer.generationBegins(tempos[i], [begin] { return begin; });
        pacer.afterGeneration(begin + ms);
    }
    QCOMPARE(pacer.pauseBeforeNextGeneration(askedMs * ms, nextTempo), pauseMs * ms);
}

void TestRunLoop::stopDuringThePauseEndsAtOnce()
{
    // "Stop" in the pause at 1 a second: no further generation, no second
    // picture, the run ends within a slice.
    LoggedRun run;
    run.tempo = RunTempo::PerSecond1;
    run.nsPerGeneration = 1'000'000;
    run.stopAtNs = 1'300'000'000;
    run.run();
    QCOMPARE(run.count, 2);
    QCOMPARE(run.log.filter(QStringLiteral("show")), QStringList({"show 1", "show 2"}));
    QCOMPARE(run.log.last(), QStringLiteral("stop?"));
    QVERIFY(run.clock <= run.stopAtNs + WaitSliceMs * 1'000'000);
}

void TestRunLoop::limitAndStopExactAtEveryTempo_data()
{
    QTest::addColumn<RunTempo>("tempo");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("stopAt"); // stop pressed after this generation, or -1
    QTest::addColumn<int>("end");

    for (const RunTempo tempo : AllTempos) {
        const QByteArray name = tempoCaption(tempo).toUtf8();
        QTest::addRow("%s, limit 7", name.constData()) << tempo << "7" << -1 << 7;
        QTest::addRow("%s, limit 1", name.constData()) << tempo << "1" << -1 << 1;
        QTest::addRow("%s, stop after 4", name.constData()) << tempo << "0" << 4 << 4;
        QTest::addRow("%s, stop before the limit", name.constData()) << tempo << "500" << 3 << 3;
    }
}

void TestRunLoop::limitAndStopExactAtEveryTempo()
{
    QFETCH(RunTempo, tempo);
    QFETCH(QString, limit);
    QFETCH(int, stopAt);
    QFETCH(int, end);

    // Generations of 10 µs, faster than a frame.
    LoggedRun run;
    run.tempo = tempo;
    run.nsPerGeneration = 10'000;
    run.limitText = limit;
    run.stopAt = stopAt;
    run.run();
    // "Stop" is seen at the first turn of the events after it, which as fast
    // as possible comes every 2 ms, at every other tempo after every generation.
    if (stopAt >= 0 && tempo == RunTempo::AsFastAsPossible) {
        const QList<int> dispatched = numbersAfter(run.log, QStringLiteral("dispatch"));
        const auto seen = std::find_if(dispatched.begin(), dispatched.end(), [&](int generation) { return generation >= stopAt; });
        QVERIFY(seen != dispatched.end());
        end = *seen;
        QVERIFY(end > stopAt);
    }
    QCOMPARE(run.count, end);
    QCOMPARE(run.log.count(QStringLiteral("next")), end);
    QCOMPARE(run.log.filter(QStringLiteral("show")).last(), QStringLiteral("show %1").arg(end));
    if (tempo != RunTempo::AsFastAsPossible)
        QCOMPARE(numbersAfter(run.log, QStringLiteral("show")).size(), end);
    // Nothing waits after the last generation.
    QVERIFY(run.log.filter(QStringLiteral("sleep")).isEmpty()
            || run.log.lastIndexOf(QRegularExpression(QStringLiteral("^sleep"))) < run.log.lastIndexOf(QStringLiteral("next")));
}

void TestRunLoop::tempoSteps()
{
    // From the slowest to the fastest and back, stopping at either end.
    RunTempo tempo = RunTempo::PerSecond1;
    QStringList up;
    for (int i = 0; i < 9; ++i) {
        up << tempoCaption(tempo);
        tempo = fasterTempo(tempo);
    }
    QCOMPARE(up, QStringList({"1 Generation pro Sekunde", "2 Generationen pro Sekunde", "5 Generationen pro Sekunde",
                              "10 Generationen pro Sekunde", "20 Generationen pro Sekunde",
                              "50 Generationen pro Sekunde", "jede Generation zeigen", "so schnell wie möglich",
                              "so schnell wie möglich"}));
    for (int i = 0; i < 9; ++i)
        tempo = slowerTempo(tempo);
    QCOMPARE(tempo, RunTempo::PerSecond1);
    QCOMPARE(tempoShortCaption(RunTempo::PerSecond20), QStringLiteral("20/s"));
    QCOMPARE(tempoShortCaption(RunTempo::EveryGeneration), QStringLiteral("jede Generation"));
    QCOMPARE(tempoShortCaption(RunTempo::AsFastAsPossible), QString());
}

void TestRunLoop::generationCaption()
{
    QCOMPARE(::generationCaption(0), QStringLiteral("momentan 0. Generation"));
    QCOMPARE(::generationCaption(10000), QStringLiteral("momentan 10000. Generation"));
    QCOMPARE(::generationCaption(-2147483648), QStringLiteral("momentan -2147483648. Generation"));
}

void TestRunLoop::waitInSlices_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<int>("stopAfterDispatch"); // -1: never
    QTest::addColumn<int>("dispatchCost");      // milliseconds each dispatch takes
    QTest::addColumn<QStringList>("log");

    QTest::newRow("no wait") << 0 << -1 << 0 << QStringList{};
    QTest::newRow("negative wait") << -250 << -1 << 0 << QStringList{};
    QTest::newRow("one short slice") << 3 << -1 << 0 << QStringList{"stop?", "sleep 3", "dispatch"};
    QTest::newRow("slices of 10") << 25 << -1 << 0
                                  << QStringList{"stop?", "sleep 10", "dispatch", "stop?", "sleep 10", "dispatch",
                                                 "stop?", "sleep 5", "dispatch"};
    QTest::newRow("events take waiting time") << 25 << -1 << 7
                                              << QStringList{"stop?", "sleep 10", "dispatch", "stop?", "sleep 8",
                                                             "dispatch"};
    QTest::newRow("stop requested before") << 15000 << 0 << 0 << QStringList{"stop?"};
    QTest::newRow("stop during the wait") << 15000 << 2 << 0
                                          << QStringList{"stop?", "sleep 10", "dispatch", "stop?", "sleep 10",
                                                         "dispatch", "stop?"};
    QTest::newRow("24 days, stopped at once") << 2073600000 << 1 << 0
                                              << QStringList{"stop?", "sleep 10", "dispatch", "stop?"};
}

void TestRunLoop::waitInSlices()
{
    QFETCH(int, milliseconds);
    QFETCH(int, stopAfterDispatch);
    QFETCH(int, dispatchCost);
    QFETCH(QStringList, log);

    // A clock that only sleeping and dispatching move on.
    qint64 clock = 1000;
    int dispatches = 0;
    QStringList actual;
    ::waitInSlices(milliseconds, {
                                     .dispatchPendingEvents =
                                         [&] {
                                             actual << QStringLiteral("dispatch");
                                             clock += dispatchCost;
                                             ++dispatches;
                                         },
                                     .stopRequested =
                                         [&] {
                                             actual << QStringLiteral("stop?");
                                             return dispatches == stopAfterDispatch;
                                         },
                                     .sleep =
                                         [&](int slice) {
                                             actual << QStringLiteral("sleep %1").arg(slice);
                                             clock += slice;
                                         },
                                     .now = [&] { return clock; },
                                 });
    QCOMPARE(actual, log);
}

QTEST_APPLESS_MAIN(TestRunLoop)
#include "tst_runloop.moc"

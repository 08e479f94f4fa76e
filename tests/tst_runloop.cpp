#include "sim/errors.h"
#include "sim/runloop.h"
#include "sim/slicedwait.h"

#include <QTest>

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

    RunSteps steps()
    {
        return {
            .nextGeneration =
                [this] {
                    log << QStringLiteral("next");
                    clock += nsPerGeneration;
                },
            .showGeneration = [this](std::int32_t shown) { log << QStringLiteral("show %1").arg(shown); },
            .dispatchPendingEvents =
                [this] {
                    log << QStringLiteral("dispatch");
                    if (stopAt >= 0 && count >= stopAt)
                        stop = true;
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
    // about 60 a second are shown; events are handled every 4 ms at least.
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
        QVERIFY2(generation - previous <= 400, qPrintable(QStringLiteral("no events from %1 to %2").arg(previous).arg(generation)));
        previous = generation;
    }
    QVERIFY(100000 - previous <= 400);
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
        QVERIFY(run.count >= stopAt && run.count - stopAt <= 400);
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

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

    RunSteps steps()
    {
        return {
            .nextGeneration = [this] { log << QStringLiteral("next"); },
            .showGeneration = [this](std::int32_t shown) { log << QStringLiteral("show %1").arg(shown); },
            .dispatchPendingEvents =
                [this] {
                    log << QStringLiteral("dispatch");
                    if (count == stopAt)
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

/*
 * Runs a series on a std::thread and brings its reports back to the object's own thread as queued
 * calls. start() launches the thread, which posts progress now and then and ended() as its last
 * act; ended() joins it and emits either finished() or failed(). The atomic m_cancel carries the
 * request to stop across the threads.
 */
#include "app/series/seriesrun.h"

#include "sim/field/errors.h"
#include "sim/field/numbers.h"

#include <QMetaObject>

#include <cmath>
#include <new>

TSeriesRun::TSeriesRun(const SeriesSettings &settings, QObject *parent)
    : QObject(parent), m_series(settings)
{
    qRegisterMetaType<SharedFieldResults>();
}

TSeriesRun::~TSeriesRun()
{
    // Destroying a std::thread that is still joinable would terminate the program. Cancelling
    // first keeps the join short.
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void TSeriesRun::start(int threads)
{
    m_clock.start();
    m_thread = std::thread([this, threads] {
        SharedFieldResults results;
        QString failure;
        // Nothing a series throws may leave its thread: that would end the
        // program with the user's field.
        try {
            const auto report = [this](int done, int total) {
                const qint64 now = m_clock.elapsed();
                // Reports closer than 50 ms to the last one are dropped, except the final one.
                if (done < total && now - m_lastReport < 50)
                    return;
                m_lastReport = now;
                QMetaObject::invokeMethod(this, [this, done, total] { emit progress(done, total); },
                                          Qt::QueuedConnection);
            };
            results = std::make_shared<const std::vector<SeriesFieldResult>>(m_series.run(threads, m_cancel, report));
        } catch (const CellwrightError &error) {
            failure = error.message();
        } catch (const std::bad_alloc &) {
            failure = QStringLiteral("Für die Versuchsreihe reicht der Arbeitsspeicher nicht");
        }
        QMetaObject::invokeMethod(
            this, [this, results, failure] { ended(results, failure); }, Qt::QueuedConnection);
    });
}

void TSeriesRun::cancel()
{
    m_cancel = true;
}

void TSeriesRun::ended(const SharedFieldResults &results, const QString &failure)
{
    // The thread posts this call as its last step, so the join hardly waits.
    m_thread.join();
    m_ended = true;
    if (!failure.isEmpty())
        emit failed(failure);
    else
        emit finished(results, m_cancel && int(results->size()) < total());
}

QString seriesProgressText(int done, int total, qint64 elapsedMs, SeriesRunning running)
{
    QString text = QStringLiteral("%1 von %2 Feldern").arg(numbers::formatCount(done), numbers::formatCount(total));
    if (done <= 0 || elapsedMs <= 0)
        return text;
    // With 100 of 400 fields done in 2000 ms the rate is 50 per second, and the 300 left take 6
    // seconds, shown as "0:06".
    const double perSecond = done * 1000.0 / double(elapsedMs);
    const qint64 secondsLeft = std::llround(double(total - done) / perSecond);
    text += QStringLiteral(" · %1 Felder/s").arg(numbers::formatFixed(perSecond, perSecond < 10 ? 1 : 0));
    if (running == SeriesRunning::Yes)
        text += QStringLiteral(" · noch %1:%2").arg(secondsLeft / 60).arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
    return text;
}

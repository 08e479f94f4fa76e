#include "app/series/seriesrun.h"

#include <QLocale>
#include <QMetaObject>

#include <cmath>

TSeriesRun::TSeriesRun(const SeriesSettings &settings, QObject *parent)
    : QObject(parent), m_series(settings)
{
    qRegisterMetaType<std::vector<SeriesFieldResult>>();
}

TSeriesRun::~TSeriesRun()
{
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void TSeriesRun::start(int threads)
{
    m_clock.start();
    m_thread = std::thread([this, threads] {
        const std::vector<SeriesFieldResult> results =
            m_series.run(threads, m_cancel, [this](int done, int total) {
                const qint64 now = m_clock.elapsed();
                if (done < total && now - m_lastReport < 50)
                    return;
                m_lastReport = now;
                QMetaObject::invokeMethod(this, [this, done, total] { emit progress(done, total); },
                                          Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(this, [this, results] { ended(results); }, Qt::QueuedConnection);
    });
}

void TSeriesRun::cancel()
{
    m_cancel = true;
}

void TSeriesRun::ended(const std::vector<SeriesFieldResult> &results)
{
    m_thread.join();
    m_ended = true;
    emit finished(results, m_cancel && int(results.size()) < total());
}

QString seriesProgressText(int done, int total, qint64 elapsedMs)
{
    const QLocale locale;
    QString text = QStringLiteral("%1 von %2 Feldern").arg(locale.toString(done), locale.toString(total));
    if (done <= 0 || elapsedMs <= 0)
        return text;
    const double perSecond = done * 1000.0 / double(elapsedMs);
    const qint64 secondsLeft = std::llround(double(total - done) / perSecond);
    text += QStringLiteral(" · %1 Felder/s · noch %2:%3")
                .arg(locale.toString(perSecond, 'f', perSecond < 10 ? 1 : 0))
                .arg(secondsLeft / 60)
                .arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
    return text;
}

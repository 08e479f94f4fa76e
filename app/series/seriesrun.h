#pragma once

#include "sim/census/experimentseries.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// An experiment series running on worker threads while the window goes on:
// the series runs on a thread of its own, which hands its fields to the
// engine's workers; what it reports comes back to the window's thread through
// queued signals. Destroying the run cancels it and waits for its thread,
// which takes at most a tenth of a second.
class TSeriesRun : public QObject
{
    Q_OBJECT

public:
    explicit TSeriesRun(const SeriesSettings &settings, QObject *parent = nullptr);
    ~TSeriesRun() override;

    // Starts the series on `threads` workers (0: one per core).
    void start(int threads = 0);
    // Asks the workers to stop; finished() follows with the fields done.
    void cancel();

    const SeriesSettings &settings() const { return m_series.settings(); }
    // The series to be run, for setting it up before start().
    ExperimentSeries &series() { return m_series; }
    int total() const { return m_series.fieldCount(); }
    bool isRunning() const { return m_thread.joinable() && !m_ended; }
    // Milliseconds since start().
    qint64 elapsed() const { return m_clock.elapsed(); }

signals:
    // Fields finished so far of all; at most about twenty times a second,
    // and always for the last field.
    void progress(int done, int total);
    // The fields that finished, by fill and field number; `cancelled` when
    // cancel() stopped the series before its end.
    void finished(const SharedFieldResults &results, bool cancelled);
    // Instead of finished(): the series could not run or not go on (too many
    // fields, too little memory); the message is the user's German text.
    void failed(const QString &message);

private:
    void ended(const SharedFieldResults &results, const QString &failure);

    ExperimentSeries m_series;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
    bool m_ended = false;
    QElapsedTimer m_clock;
    // Read and written only by the engine's progress calls, which never overlap.
    qint64 m_lastReport = -1000;
};

// "120 von 400 Feldern · 850 Felder/s · noch 0:03" for a series that has
// run `elapsedMs` milliseconds; the rate and the time left only once a field
// is done, and the time left only while it runs.
enum class SeriesRunning { Yes, Ended };
QString seriesProgressText(int done, int total, qint64 elapsedMs, SeriesRunning running = SeriesRunning::Yes);

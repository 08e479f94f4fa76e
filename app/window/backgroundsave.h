#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// Makes and writes one file on a thread of its own while the window goes on:
// the contents are made there and saved with writeFileAtomically; how far it
// got and how it ended come back to the window's thread through queued
// signals. Destroying it waits for the save to end, so that closing the
// program never leaves a save half-done.
class TBackgroundSave : public QObject
{
    Q_OBJECT

public:
    // Makes the file's contents on the save's thread, telling how far it got
    // in percent (0..100) as often as it likes; may throw CellwrightError.
    using Contents = std::function<QByteArray(const std::function<void(int percent)> &progress)>;

    explicit TBackgroundSave(QObject *parent = nullptr);
    ~TBackgroundSave() override;

    // Starts saving to `path`; false, starting nothing, while a save runs.
    bool start(const QString &path, Contents contents);
    bool isRunning() const { return m_thread.joinable(); }

signals:
    // At most once per percent.
    void progress(int percent);
    // The save has ended: `error` is empty when the file was written, or
    // else the German message, the file named in it.
    void finished(const QString &path, const QString &error);

private:
    void ended(const QString &path, const QString &error);

    std::thread m_thread;
    std::atomic<int> m_lastPercent{-1};
};

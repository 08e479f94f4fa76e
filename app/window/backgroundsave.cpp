/*
 * Runs one save at a time on a worker thread and hands progress and outcome back to the object's
 * thread as queued calls. A save counts as running until ended has joined the thread there, even
 * if the file is already written.
 */
#include "app/window/backgroundsave.h"

#include "io/safefile.h"
#include "io/systemerror.h"
#include "sim/field/errors.h"

#include <QMetaObject>

#include <new>

TBackgroundSave::TBackgroundSave(QObject *parent)
    : QObject(parent)
{
}

TBackgroundSave::~TBackgroundSave()
{
    // Destroying a std::thread that is still joinable would end the program.
    if (m_thread.joinable())
        m_thread.join();
}

bool TBackgroundSave::start(const QString &path, Contents contents)
{
    if (isRunning())
        return false;
    // -1 is no percentage, so a first report of 0 counts as new.
    m_lastPercent = -1;
    m_thread = std::thread([this, path, contents = std::move(contents)] {
        QString error;
        // Nothing may leave the thread: an exception there ends the program.
        try {
            const QByteArray bytes = contents([this](int percent) {
                if (m_lastPercent.exchange(percent) != percent)
                    QMetaObject::invokeMethod(this, [this, percent] { emit progress(percent); }, Qt::QueuedConnection);
            });
            withFileNamedInErrors(path, [&] { writeFileAtomically(path, bytes); });
        } catch (const CellwrightError &failure) {
            error = failure.message();
        } catch (const std::bad_alloc &) {
            error = QStringLiteral("Für das Speichern von %1 reicht der Arbeitsspeicher nicht").arg(path);
        }
        QMetaObject::invokeMethod(this, [this, path, error] { ended(path, error); }, Qt::QueuedConnection);
    });
    return true;
}

void TBackgroundSave::ended(const QString &path, const QString &error)
{
    // Joined before the signal, so that a slot of finished can start the next save at once.
    m_thread.join();
    emit finished(path, error);
}

/*
 * Turns errno values into German messages and throws them as FileError. Callers pass a saved error
 * number to throwSystemError, and withFileNamedInErrors adds the file name to errors that pass
 * through it. ENOENT alone looks at the file system again, to tell a missing file from a missing
 * folder.
 */
#include "io/systemerror.h"

#include "io/localfilename.h"
#include "sim/field/errors.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the directory that holds `path` is still there. A deleted working
// directory can still be stat'ed through ".", so a relative name asks for the
// working directory's name instead.
bool directoryOfExists(const QString &path)
{
    const QString directory = QFileInfo(path).path();
    if (QFileInfo(path).isRelative() && directory == QLatin1String(".")) {
        // With a null buffer getcwd allocates the name itself, hence the free. ENOENT means the
        // working directory was deleted; after other failures the folder counts as present.
        char *name = ::getcwd(nullptr, 0);
        if (name == nullptr)
            return errno != ENOENT;
        std::free(name);
        return true;
    }
    struct stat status;
    // A directory removed while still in use can answer stat with a link count of 0.
    return ::stat(localFileNameBytes(directory).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_nlink > 0;
}

} // namespace

QString systemErrorMessage(int errorNumber, const QString &path)
{
    // Works on the number passed in, because directoryOfExists may overwrite errno.
    switch (errorNumber) {
    case ENOENT:
        return directoryOfExists(path) ? QStringLiteral("Datei nicht gefunden")
                                       : QStringLiteral("Ordner nicht gefunden");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Dateizugriff verweigert");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger für %1").arg(path);
    case EISDIR:
        return QStringLiteral("%1 ist ein Verzeichnis, keine normale Datei").arg(path);
    case ENXIO:
    case ENODEV:
        return QStringLiteral("%1 ist eine Pipe oder ein Gerät, keine normale Datei").arg(path);
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("%1 ist gerade belegt").arg(path);
    case ELOOP:
        return QStringLiteral("%1 ist eine Kette symbolischer Verknüpfungen ohne Ende").arg(path);
    default:
        return QStringLiteral("E/A-Fehler %1").arg(errorNumber);
    }
}

void throwSystemError(int errorNumber, const QString &path)
{
    throw FileError(systemErrorMessage(errorNumber, path));
}

QString notARegularFileMessage(const QString &path)
{
    return QStringLiteral("%1 ist keine normale Datei").arg(path);
}

void withFileNamedInErrors(const QString &path, const std::function<void()> &operation)
{
    const QString fileName = QFileInfo(path).fileName();
    try {
        operation();
    } catch (const FileError &error) {
        // A message built with the path, such as "/tmp/a.rle ist gerade belegt", already holds
        // "a.rle" and passes unchanged.
        if (error.message().contains(fileName))
            throw;
        throw FileError(QStringLiteral("%1: %2").arg(fileName, error.message()));
    }
}

#include "io/seriesfolder.h"

#include "io/localfilename.h"
#include "io/patternfile.h"
#include "io/safefile.h"
#include "io/systemerror.h"
#include "sim/field/errors.h"
#include "sim/field/patternplacement.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// The names of the folder's entries, "." and ".." left out, by their bytes:
// QDir decodes a name that is not UTF-8 to one that names no file.
QStringList entryNames(const QString &folder)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(localFileNameBytes(folder).constData()), ::closedir);
    if (!listing)
        throw FileError(QStringLiteral("%1 ist kein lesbarer Ordner").arg(folder));
    QStringList names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(listing.get());
        if (entry == nullptr) {
            if (errno != 0)
                throwSystemError(errno, folder);
            break;
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << localFileNameFromBytes(name);
    }
    // As QDir::Name orders them: by their characters, upper case first.
    std::sort(names.begin(), names.end());
    return names;
}

// Throws FileError with the reason, naming the entry `name`, when `path`
// is no regular file once symbolic links are followed. Looked at before
// anything is opened, so that a pipe cannot stop the series.
void requireRegularFile(const QString &path, const QString &name)
{
    const QByteArray bytes = localFileNameBytes(path);
    struct stat status;
    if (::stat(bytes.constData(), &status) != 0) {
        const int error = errno;
        struct stat link;
        if (error == ENOENT && ::lstat(bytes.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            throw FileError(QStringLiteral("%1 ist eine symbolische Verknüpfung, deren Ziel fehlt").arg(name));
        // Whether a missing entry's folder is gone too takes the whole path.
        throw FileError(systemErrorMessage(error, error == ENOENT ? path : name));
    }
    if (S_ISDIR(status.st_mode))
        throw FileError(systemErrorMessage(EISDIR, name));
    if (S_ISFIFO(status.st_mode))
        throw FileError(QStringLiteral("%1 ist eine Pipe (FIFO), keine normale Datei").arg(name));
    if (!S_ISREG(status.st_mode))
        throw FileError(notARegularFileMessage(name));
}

SeriesStartField startFieldOfFile(const QString &path, const QString &name, const SeriesSettings &settings)
{
    requireRegularFile(path, name);
    const PatternFileContents contents = readPatternFile(readSmallRegularFile(path), name);
    if (contents.continent) {
        const int n = contents.continent->cellsPerRow;
        auto cells = std::make_unique<TCellGrid>();
        contents.continent->copyTo(*cells);
        return {name, n, settings.torus, settings.rule, fieldPattern(*cells, n)};
    }
    const RleContents &read = contents.pattern;
    const PatternPlacement placement = placeReadPattern(read, QString::number(settings.cellsPerRow));
    return {name, placement.cellsPerRow, read.topology ? read.topology->torus : settings.torus,
            read.rule.value_or(settings.rule), read.pattern};
}

} // namespace

std::vector<SeriesStartField> readSeriesFolder(const QString &folder, const SeriesSettings &settings,
                                               const SkippedEntryReport &reportSkipped)
{
    const QDir dir(folder);
    std::vector<SeriesStartField> fields;
    int skipped = 0;
    for (const QString &name : entryNames(folder)) {
        const QString path = dir.filePath(name);
        try {
            withFileNamedInErrors(path, [&] { fields.push_back(startFieldOfFile(path, name, settings)); });
        } catch (const CellwrightError &error) {
            ++skipped;
            reportSkipped({name, error.message()});
        }
    }
    if (fields.empty()) {
        QString reason = QStringLiteral("%1 enthält keine Musterdatei, die Cellwright lesen kann").arg(folder);
        if (skipped > 0)
            reason += QStringLiteral(" (%1)").arg(skippedEntriesText(skipped));
        throw FileError(reason);
    }
    return fields;
}

QString skippedEntriesText(int count)
{
    return count == 1 ? QStringLiteral("1 Eintrag übergangen") : QStringLiteral("%1 Einträge übergangen").arg(count);
}

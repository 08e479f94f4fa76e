#include "io/seriesfolder.h"

#include "io/rlefile.h"
#include "io/safefile.h"
#include "io/systemerror.h"
#include "sim/field/errors.h"
#include "sim/field/patternplacement.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

std::vector<SeriesStartField> readSeriesFolder(const QString &folder, const SeriesSettings &settings)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        throw FileError(QStringLiteral("%1 ist kein lesbarer Ordner").arg(folder));
    const QDir dir(folder);
    // An unreadable file is listed too, and its read below says why it fails.
    const QStringList all = dir.entryList({QStringLiteral("*.rle")}, QDir::Files | QDir::Hidden, QDir::Name);
    if (all.isEmpty())
        throw FileError(QStringLiteral("%1 enthält keine RLE-Dateien (*.rle)").arg(folder));

    std::vector<SeriesStartField> fields;
    for (const QString &name : all) {
        const QString path = dir.filePath(name);
        QByteArray bytes;
        withFileNamedInErrors(path, [&] { bytes = readSmallRegularFile(path); });
        const RleContents contents = readRle(bytes, name);
        const Pattern &pattern = contents.pattern;
        const std::optional<int> sizeFromFile =
            contents.topology ? std::optional<int>(contents.topology->cellsPerRow) : std::nullopt;
        const PatternPlacement placement =
            placePatternField(pattern.width(), pattern.height(), sizeFromFile, QString::number(settings.cellsPerRow));
        fields.push_back({name, placement.cellsPerRow, contents.topology ? contents.topology->torus : settings.torus,
                          contents.rule.value_or(settings.rule), pattern});
    }
    return fields;
}

#include "io/patterncollection.h"

#include "io/rlefile.h"
#include "sim/field/errors.h"

#include <QDir>
#include <QFile>

#include <algorithm>

const std::vector<PatternKind> &patternKinds()
{
    static const std::vector<PatternKind> kinds = {
        {QStringLiteral("stillleben"), QStringLiteral("Stillleben")},
        {QStringLiteral("oszillatoren"), QStringLiteral("Oszillatoren")},
        {QStringLiteral("raumschiffe"), QStringLiteral("Raumschiffe")},
        {QStringLiteral("kanonen"), QStringLiteral("Kanonen")},
        {QStringLiteral("methusalems"), QStringLiteral("Methusalems")},
        {QStringLiteral("reaktionen"), QStringLiteral("Reaktionen")},
        {QStringLiteral("andere-regeln"), QStringLiteral("Andere Regeln")},
    };
    return kinds;
}

QString PatternCollection::builtInRoot()
{
    return QStringLiteral(":/muster");
}

const PatternCollection &PatternCollection::builtIn()
{
    static const PatternCollection collection = read(builtInRoot());
    return collection;
}

PatternCollection PatternCollection::read(const QString &root)
{
    PatternCollection collection;
    for (const PatternKind &kind : patternKinds()) {
        CollectionKind read{kind, {}};
        const QDir folder(root + QLatin1Char('/') + kind.folder);
        const QStringList files = folder.entryList({QStringLiteral("*.rle")}, QDir::Files, QDir::Name);
        for (const QString &fileName : files) {
            QFile file(folder.filePath(fileName));
            if (!file.open(QIODevice::ReadOnly))
                throw FileError(QStringLiteral("%1 lässt sich nicht lesen").arg(file.fileName()));
            RleContents contents = readRle(file.readAll(), fileName);
            CollectionEntry entry;
            entry.folder = kind.folder;
            entry.fileName = fileName;
            entry.name = contents.pattern.name;
            entry.description = contents.pattern.comments.join(QLatin1Char(' '));
            entry.origin = contents.pattern.author;
            entry.rule = contents.rule.value_or(LifeRule::conway());
            entry.topology = contents.topology;
            entry.pattern = std::move(contents.pattern);
            read.entries.push_back(std::move(entry));
        }
        std::sort(read.entries.begin(), read.entries.end(), [](const CollectionEntry &a, const CollectionEntry &b) {
            return QString::localeAwareCompare(a.name, b.name) < 0;
        });
        collection.m_kinds.push_back(std::move(read));
    }
    return collection;
}

int PatternCollection::entryCount() const
{
    int count = 0;
    for (const CollectionKind &kind : m_kinds)
        count += int(kind.entries.size());
    return count;
}

const CollectionEntry *PatternCollection::findByName(const QString &name) const
{
    for (const CollectionKind &kind : m_kinds) {
        for (const CollectionEntry &entry : kind.entries) {
            if (entry.name == name)
                return &entry;
        }
    }
    return nullptr;
}

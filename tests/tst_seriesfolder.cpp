/*
 * Runs readSeriesFolder() over temporary folders and checks which start fields it returns, which
 * entries it leaves out and when it fails for the whole folder. writeFile() and makeEntry() fill a
 * folder through system calls, since names here are plain bytes and some entries are no regular
 * files. readFolder() then gathers the three ways of reporting, the returned fields, the callback
 * for skipped entries and the FileError, into one FolderRead for the tests to compare. A FileError
 * is expected only where the folder yields no start field at all.
 */
#include "continentfiles.h"
#include "io/localfilename.h"
#include "io/safefile.h"
#include "io/seriesfolder.h"
#include "sim/field/errors.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The start fields of a series from a folder: every entry read by its
// contents, whatever its name, and every entry that is no start field named
// with its reason.
class TestSeriesFolder : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryPatternFileByItsContents_data();
    void readsEveryPatternFileByItsContents();
    void namesEachEntryItLeavesOut_data();
    void namesEachEntryItLeavesOut();
    void folderWithoutStartFields_data();
    void folderWithoutStartFields();
    void startFieldsInTheOrderOfTheirNames();
};

namespace {

// A blinker as RLE, packed with gzip (gzip -n).
const QByteArray GzipBlinkerRle("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x50\xb0\x55\x30\xd6\x51\xa8\x04\x52"
                                "\x86\x5c\xc6\xf9\x8a\x5c\x00\xa0\x80\xbc\x91\x11\x00\x00\x00",
                                35);
// The header names no field size, so the field takes the cells per row of the settings. Unlike the
// gzip bytes above, the text holds no zero byte, so its length need not be given.
const QByteArray BlinkerRle("x = 3, y = 1\n3o!\n");

// Creates the file under the name's bytes, which need not be UTF-8.
void writeFile(const QString &folder, const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray path = localFileNameBytes(folder) + '/' + name;
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed check in a helper returns from the helper only: the test counts as failed but runs
    // on with its next line.
    QVERIFY2(descriptor >= 0, path.constData());
    QCOMPARE(::write(descriptor, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    QCOMPARE(::close(descriptor), 0);
}

// The entry kinds a folder may hold besides its pattern files.
enum class Entry { File, Fifo, Folder, Link };

void makeEntry(const QString &folder, Entry kind, const QByteArray &name, const QByteArray &contents)
{
    const QByteArray path = localFileNameBytes(folder) + '/' + name;
    switch (kind) {
    case Entry::File:
        writeFile(folder, name, contents);
        return;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so a reader
    // that tried would hang the test instead of failing it.
    case Entry::Fifo:
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        return;
    case Entry::Folder:
        QCOMPARE(::mkdir(path.constData(), 0700), 0);
        return;
    case Entry::Link: // `contents` is where it leads
        // symlink() does not look at the target, so that may be missing or be the link itself. A
        // relative target counts from the link's own folder.
        QCOMPARE(::symlink(contents.constData(), path.constData()), 0);
        return;
    }
}

struct FolderRead
{
    std::vector<SeriesStartField> fields;
    QStringList skipped; // "name: reason"
    QString error;       // of a folder without start fields
};

FolderRead readFolder(const QString &folder, const SeriesSettings &settings = {})
{
    FolderRead read;
    try {
        // The callback fills `skipped` while the call is still running, so those entries are kept
        // even when it ends in an exception. `fields` then stays empty, as nothing gets assigned.
        read.fields = readSeriesFolder(folder, settings, [&](const SkippedFolderEntry &entry) {
            read.skipped << entry.name + QStringLiteral(": ") + entry.reason;
        });
    } catch (const FileError &error) {
        read.error = error.message();
    }
    return read;
}

} // namespace

// Lets a test column hold an Entry; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Entry)

void TestSeriesFolder::readsEveryPatternFileByItsContents_data()
{
    QTest::addColumn<QByteArray>("fileName"); // its bytes
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("cellsPerRow");
    QTest::addColumn<QStringList>("rows");

    // The settings' field has 20 cells a row.
    const QStringList blinker{QStringLiteral("OOO")};
    QTest::newRow("RLE") << QByteArray("blinker.rle") << BlinkerRle << 20 << blinker;
    QTest::newRow("RLE in capitals") << QByteArray("BLINKER.RLE") << BlinkerRle << 20 << blinker;
    QTest::newRow("RLE packed with gzip") << QByteArray("blinker.rle.gz") << GzipBlinkerRle << 20 << blinker;
    QTest::newRow("RLE packed with gzip, without a name's ending")
        << QByteArray("blinker") << GzipBlinkerRle << 20 << blinker;
    // T8,8 in the rule gives the field its own size, 8 cells a row, which wins over the 20 of the
    // settings.
    QTest::newRow("RLE with its own field")
        << QByteArray("blinker.rle") << QByteArray("x = 3, y = 1, rule = B3/S23:T8,8\n3o!\n") << 8 << blinker;
    QTest::newRow("plaintext") << QByteArray("blinker.cells") << QByteArray("!Name: Blinker\nOOO\n") << 20 << blinker;
    QTest::newRow("Life 1.06") << QByteArray("blinker.lif") << QByteArray("#Life 1.06\n0 0\n1 0\n2 0\n") << 20
                               << blinker;
    QTest::newRow("Life 1.05") << QByteArray("blinker.life") << QByteArray("#Life 1.05\n#P -1 0\n***\n") << 20
                               << blinker;
    // In UTF-8 the byte E4 starts a sequence of three bytes, and 'n' cannot continue it, so the
    // name is not valid UTF-8.
    QTest::newRow("a name that is not UTF-8") << QByteArray("bl\xe4nker.rle") << BlinkerRle << 20 << blinker;
    QStringList field;
    for (int r = 1; r <= 4; ++r) {
        QString row;
        for (int c = 1; c <= 4; ++c) {
            const std::uint8_t state = patternState(r, c);
            // State 0 becomes '.', 1 becomes 'O' and a higher one its digit, so 0, 1, 2 give
            // ".O2". This works up to state 9.
            row += state == 0 ? QLatin1Char('.') : state == 1 ? QLatin1Char('O') : QLatin1Char(char('0' + state));
        }
        field << row;
    }
    QTest::newRow("field file, its own size") << QByteArray("Kontinent.txt") << patternFile("4") << 4 << field;
}

void TestSeriesFolder::readsEveryPatternFileByItsContents()
{
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(int, cellsPerRow);
    QFETCH(QStringList, rows);

    QTemporaryDir folder;
    writeFile(folder.path(), fileName, contents);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const QByteArray path = localFileNameBytes(folder.path()) + '/' + fileName;
    // Declared after `folder`, so it runs before the folder is removed. It also runs when a failed
    // comparison leaves the test early.
    const auto removeFile = qScopeGuard([&] { ::unlink(path.constData()); });
    SeriesSettings settings;
    // Differs from the 8 and the 4 of the rows with a size of their own, so a size taken from the
    // wrong place shows.
    settings.cellsPerRow = 20;
    const FolderRead read = readFolder(folder.path(), settings);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.skipped, QStringList());
    QCOMPARE(read.fields.size(), std::size_t(1));
    const SeriesStartField &field = read.fields.front();
    // Comparing bytes shows that the name survives the way into a QString and back, even where it
    // is not UTF-8.
    QCOMPARE(localFileNameBytes(field.name), fileName);
    QCOMPARE(field.cellsPerRow, cellsPerRow);
    QCOMPARE(field.pattern.rows(), rows);
}

void TestSeriesFolder::namesEachEntryItLeavesOut_data()
{
    QTest::addColumn<Entry>("kind");
    QTest::addColumn<QByteArray>("contents"); // a file's bytes, or where a link leads
    QTest::addColumn<QString>("reason");      // after "name: "; a leading "/" stands for the folder

    // Each beside a good file, under the name "x.rle".
    QTest::newRow("FIFO") << Entry::Fifo << QByteArray() << "x.rle ist eine Pipe (FIFO), keine normale Datei";
    QTest::newRow("folder") << Entry::Folder << QByteArray() << "x.rle ist ein Verzeichnis, keine normale Datei";
    QTest::newRow("link to itself")
        << Entry::Link << QByteArray("x.rle") << "x.rle ist eine Kette symbolischer Verknüpfungen ohne Ende";
    QTest::newRow("link to nothing")
        << Entry::Link << QByteArray("fehlt.rle") << "x.rle ist eine symbolische Verknüpfung, deren Ziel fehlt";
    QTest::newRow("link to a device") << Entry::Link << QByteArray("/dev/null") << "x.rle ist keine normale Datei";
    QTest::newRow("text") << Entry::File << QByteArray("Einkaufsliste\n")
                          << "x.rle, Zeile 1, Spalte 1: Unbekanntes Zeichen 'E'";
    QTest::newRow("broken RLE") << Entry::File << QByteArray("x = 2, y = 2\n2o$2q!\n")
                                << "x.rle, Zeile 2, Spalte 5: Unbekanntes Zeichen 'q'";
    QTest::newRow("empty file") << Entry::File << QByteArray()
                                << "x.rle, Zeile 1, Spalte 1: Die Datei enthält kein Muster";
    // One byte above the limit, the smallest file that has to be refused.
    QTest::newRow("too large") << Entry::File << QByteArray(MaxSmallFileBytes + 1, '\n')
                               << "/x.rle ist zu groß: Erlaubt sind höchstens 1 MiB";
    // The first 20 of 35 bytes still hold the whole gzip header, so the file is recognised as gzip
    // and breaks off in its data.
    QTest::newRow("gzip cut short") << Entry::File << GzipBlinkerRle.left(20)
                                    << "x.rle ist unvollständig: Die gzip-Daten brechen vorzeitig ab";
}

void TestSeriesFolder::namesEachEntryItLeavesOut()
{
    QFETCH(Entry, kind);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    writeFile(folder.path(), "blinker.rle", BlinkerRle);
    makeEntry(folder.path(), kind, "x.rle", contents);
    // The path of the temporary folder is known only at run time, so a reason such as "/x.rle ist
    // zu groß" gets it put in front here.
    if (reason.startsWith(QLatin1Char('/')))
        reason.prepend(folder.path());
    const FolderRead read = readFolder(folder.path());
    QCOMPARE(read.error, QString());
    QCOMPARE(read.skipped, QStringList{QStringLiteral("x.rle: ") + reason});
    QCOMPARE(read.fields.size(), std::size_t(1));
    QCOMPARE(read.fields.front().name, QStringLiteral("blinker.rle"));
}

void TestSeriesFolder::folderWithoutStartFields_data()
{
    QTest::addColumn<QString>("folderName"); // under a temporary folder
    QTest::addColumn<QString>("error");      // after the folder's path

    QTest::newRow("missing") << "fehlt" << " ist kein lesbarer Ordner";
    QTest::newRow("a file") << "blinker.rle" << " ist kein lesbarer Ordner";
    QTest::newRow("empty") << "leer" << " enthält keine Musterdatei, die Cellwright lesen kann";
    QTest::newRow("only entries that are no start field")
        << "unbrauchbar" << " enthält keine Musterdatei, die Cellwright lesen kann (2 Einträge übergangen)";
}

void TestSeriesFolder::folderWithoutStartFields()
{
    QFETCH(QString, folderName);
    QFETCH(QString, error);

    QTemporaryDir root;
    writeFile(root.path(), "blinker.rle", BlinkerRle);
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("leer")));
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("unbrauchbar")));
    makeEntry(root.filePath(QStringLiteral("unbrauchbar")), Entry::Fifo, "a.rle", {});
    makeEntry(root.filePath(QStringLiteral("unbrauchbar")), Entry::File, "b.rle", "kein Muster");
    const QString path = root.filePath(folderName);
    const FolderRead read = readFolder(path);
    QCOMPARE(read.error, path + error);
    QCOMPARE(read.fields.size(), std::size_t(0));
    // Both unusable entries are reported one by one although the call itself ends in an error,
    // which also counts them.
    QCOMPARE(read.skipped.size(), folderName == QLatin1String("unbrauchbar") ? 2 : 0);
}

void TestSeriesFolder::startFieldsInTheOrderOfTheirNames()
{
    // Hidden files count too; upper case before lower case, as QDir orders.
    QTemporaryDir folder;
    // Created out of order, so a result in the order of creation would fail. All four hold gzip
    // data, though only one name says so.
    for (const QByteArray name : {"b", "C", ".a", "a.gz"})
        writeFile(folder.path(), name, GzipBlinkerRle);
    const FolderRead read = readFolder(folder.path());
    QStringList names;
    for (const SeriesStartField &field : read.fields)
        names << field.name;
    // The order goes by character code: '.' is 46, 'C' 67, 'a' 97 and 'b' 98.
    QCOMPARE(names, (QStringList{".a", "C", "a.gz", "b"}));
}

QTEST_GUILESS_MAIN(TestSeriesFolder)
#include "tst_seriesfolder.moc"

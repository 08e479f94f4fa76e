/*
 * Checks the reader and writer of plaintext pattern files, in which lines starting with an
 * exclamation mark are text and the others are rows of cells. Good input is compared by cells,
 * name and comments, and bad input by the complete German message with its line and column. Exact
 * bytes are expected from the writer. The round trip then sends whole fields through writer and
 * reader, with obstacles expected back as empty cells because the format has no sign for them.
 */
#include "io/plaintextfile.h"
#include "patternfiles.h"
#include "sim/field/errors.h"
#include "sim/field/patternlibrary.h"

#include <QTest>

// Reading and writing plaintext (.cells) pattern files.
class TestPlaintextFile : public QObject
{
    Q_OBJECT

private slots:
    void readsGoodFiles_data();
    void readsGoodFiles();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void writesEveryRowInFull();
    void writesObstaclesAsEmptyCellsAndSaysSo();
    void roundTripsLibraryObjectsAndRandomFields_data();
    void roundTripsLibraryObjectsAndRandomFields();
};

// Lines starting with ! are not rows. The text after !Name: becomes the name, and other such lines
// become comments without their mark, so a lone ! gives an empty comment.
void TestPlaintextFile::readsGoodFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("comments");

    const QStringList glider{".O.", "..O", "OOO"};
    QTest::newRow("LifeWiki's glider") << QByteArray("!Name: Glider\n!Author: Richard K. Guy\n!\n.O.\n..O\nOOO\n")
                                       << glider << "Glider" << QStringList{"Author: Richard K. Guy", ""};
    QTest::newRow("CR LF") << QByteArray("!Name: Glider\r\n.O.\r\n..O\r\nOOO\r\n") << glider << "Glider"
                           << QStringList();
    // The three bytes before the first cell must be skipped and not reported as unknown
    // characters.
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf.O.\n..O\nOOO\n") << glider << ""
                                     << QStringList();
    // A lone CR ends a line too, and the last row needs no line end.
    QTest::newRow("CR") << QByteArray(".O.\r..O\rOOO") << glider << "" << QStringList();
    QTest::newRow("stars") << QByteArray(".*.\n..*\n***\n") << glider << "" << QStringList();
    // The longest row sets the width, here 4, and shorter rows are filled with empty cells. Blank
    // lines are rows, even at the end, but the comment between them is not, which makes five rows.
    QTest::newRow("short rows and blank lines")
        << QByteArray("O\n\n..O.\n!between\n.O\n\n") << QStringList{"O...", "....", "..O.", ".O..", "...."}
        << "" << QStringList{"between"};
    QTest::newRow("dead margins count") << QByteArray("...\n.O.\n...\n") << QStringList{"...", ".O.", "..."}
                                        << "" << QStringList();
    // One full row, 98 blank ones and a last row with its live cell in column 100 reach the limit
    // in both directions.
    QTest::newRow("the largest pattern")
        << (QByteArray(100, 'O') + '\n' + QByteArray(98, '\n') + QByteArray(99, '.') + "O\n")
        << (QStringList{QString(100, QLatin1Char('O'))} + QStringList(98, QString(100, QLatin1Char('.')))
            + QStringList{QString(99, QLatin1Char('.')) + QLatin1Char('O')})
        << "" << QStringList();
}

void TestPlaintextFile::readsGoodFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);

    const Pattern pattern = readPlaintext(file, QStringLiteral("muster.cells"));
    QCOMPARE(pattern.rows(), rows);
    // QTEST compares the value with the table column named in its second argument, so no QFETCH is
    // needed for it.
    QTEST(pattern.name, "name");
    QTEST(pattern.comments, "comments");
}

void TestPlaintextFile::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    // Lines and columns in messages count from 1.
    const auto at = [](int line, int column, const QString &reason) {
        return QStringLiteral("muster.cells, Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(reason);
    };
    // The position is the first cell or row beyond the limit, while the size is that of the whole
    // pattern. The reader therefore has to go on measuring after it meets the excess.
    const auto tooLarge = [&](int line, int column, int width, int height) {
        return at(line, column, QStringLiteral("Das Muster ist %1 × %2 Zellen groß; das Feld fasst höchstens "
                                               "100 × 100 Zellen")
                                    .arg(width)
                                    .arg(height));
    };
    QTest::newRow("letter") << QByteArray("!Name: x\r\n.O.\r\n..q\r\n")
                            << at(3, 3, QStringLiteral("Unbekanntes Zeichen 'q'"));
    QTest::newRow("lower-case o") << QByteArray("Oo\n") << at(1, 2, QStringLiteral("Unbekanntes Zeichen 'o'"));
    QTest::newRow("trailing blank") << QByteArray("OO \n") << at(1, 3, QStringLiteral("Unbekanntes Zeichen ' '"));
    // A control character would be invisible between quotes, so its code is given.
    QTest::newRow("tab") << QByteArray("\tO\n") << at(1, 1, QStringLiteral("Unbekanntes Zeichen mit dem Code 9"));
    QTest::newRow("comment not at the start") << QByteArray("O!x\n")
                                              << at(1, 2, QStringLiteral("Unbekanntes Zeichen '!'"));
    QTest::newRow("row too long") << QByteArray("O\n" + QByteArray(101, '.') + "\nO")
                                  << tooLarge(2, 101, 101, 3);
    QTest::newRow("too many rows") << QByteArray(QByteArray(100, '\n') + "O\n.\n") << tooLarge(101, 1, 1, 102);
    QTest::newRow("too many blank lines") << QByteArray("O" + QByteArray(101, '\n')) << tooLarge(101, 1, 1, 101);
    QTest::newRow("empty file") << QByteArray() << at(1, 1, QStringLiteral("Die Datei enthält kein Muster"));
    QTest::newRow("comments only") << QByteArray("!Name: leer\n!\n")
                                   << at(3, 1, QStringLiteral("Die Datei enthält kein Muster"));
    QTest::newRow("blank lines only") << QByteArray("\n\n")
                                      << at(3, 1, QStringLiteral("Die Datei enthält kein Muster"));
}

void TestPlaintextFile::refusesBadFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    try {
        const Pattern pattern = readPlaintext(file, QStringLiteral("muster.cells"));
        // Reached when the file is accepted; the size in the message helps to see what was read.
        QFAIL(qPrintable(QStringLiteral("read a %1 x %2 pattern").arg(pattern.width()).arg(pattern.height())));
    } catch (const FileError &error) {
        QCOMPARE(error.message(), message);
    }
}

// Empty rows and trailing empty cells are written out, so the text shows the full size of the
// field. The last argument appears as the generation in the second line.
void TestPlaintextFile::writesEveryRowInFull()
{
    const Pattern field = rowsPattern({"...", ".O.", "..O"});
    QCOMPARE(writePlaintext(field, QStringLiteral("klein"), 9),
             QByteArray("!Name: klein\n!Cellwright, Generation 9\n...\n.O.\n..O\n"));
}

void TestPlaintextFile::writesObstaclesAsEmptyCellsAndSaysSo()
{
    const Pattern field = rowsPattern({"O2", "34"});
    const QByteArray file = writePlaintext(field, QStringLiteral("hindernis"), 0);
    // The note about obstacles must appear between the header and the cells. The umlauts are
    // compared as bytes, so the encoding of this source file matters.
    QCOMPARE(file, QByteArray("!Name: hindernis\n!Cellwright, Generation 0\n"
                              "!Hindernisse (Öl, Tornado, GAU) kennt dieses Format nicht; sie sind als leere "
                              "Zellen gespeichert.\nO.\n..\n"));
}

void TestPlaintextFile::roundTripsLibraryObjectsAndRandomFields_data()
{
    QTest::addColumn<Pattern>("field");

    for (const LibraryObject &object : patternLibrary()) {
        QTest::addRow("%s", qPrintable(object.caption)) << fieldAround(object.pattern);
        QTest::addRow("%s mirrored", qPrintable(object.caption)) << fieldAround(object.pattern.mirrored());
    }
    // The sizes include both ends of the allowed range, 1 and 100, where a row or column is most
    // easily lost.
    for (const int n : {1, 2, 37, 99, 100})
        QTest::addRow("random %d with obstacles", n) << randomField(n, std::uint32_t(n) + 2000, true);
}

void TestPlaintextFile::roundTripsLibraryObjectsAndRandomFields()
{
    QFETCH(Pattern, field);

    const Pattern read = readPlaintext(writePlaintext(field, QStringLiteral("rund"), 3), QStringLiteral("rund.cells"));
    // The title given to the writer must come back as the name; the comment lines it adds are not
    // compared.
    QCOMPARE(read.name, QStringLiteral("rund"));
    // The live cells come back; obstacles come back empty.
    Pattern expected = field;
    // Reduces the field to what the format can hold: a live cell stays and whatever else was there
    // becomes empty. Without this the fields with obstacles could not match.
    for (int r = 0; r < field.height(); ++r) {
        for (int c = 0; c < field.width(); ++c) {
            if (field.at(r, c) != csAlive)
                expected.set(r, c, csEmpty);
        }
    }
    QCOMPARE(read.rows(), expected.rows());
}

QTEST_GUILESS_MAIN(TestPlaintextFile)
#include "tst_plaintextfile.moc"

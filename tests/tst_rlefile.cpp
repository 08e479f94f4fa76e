/*
 * Checks both directions of the RLE format. Tables of small files go through readRle, which either
 * returns the pattern with its texts, rule and field, or throws a FileError whose exact message
 * and position are compared. writeRle is held to exact bytes for small fields and to its
 * line-breaking rules for a large one. At the end both are joined: what was written must be read
 * back with the same cells, name, rule and field.
 */
#include "io/rlefile.h"
#include "patternfiles.h"
#include "sim/field/errors.h"
#include "sim/field/patternlibrary.h"

#include <QTest>

// Reading and writing RLE pattern files.
class TestRleFile : public QObject
{
    Q_OBJECT

private slots:
    void readsGoodFiles_data();
    void readsGoodFiles();
    void readsRulesAndFields_data();
    void readsRulesAndFields();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void writesAsGolly();
    void writesObstaclesWithLetters();
    void writesLinesOfAtMost70CharactersWithoutSplittingItems();
    void roundTripsLibraryObjectsAndRandomFields_data();
    void roundTripsLibraryObjectsAndRandomFields();
};

void TestRleFile::readsGoodFiles_data()
{
    // The expected rows use '.' for a dead cell, 'O' for a live one and 2, 3 and 4 for the
    // obstacles. A row that ends early in the file is filled up with dead cells: "bo$2bo$3o!" is
    // ".O", "..O" and "OOO", and the first becomes ".O." at width 3.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QStringList>("comments");

    const QStringList glider{".O.", "..O", "OOO"};
    QTest::newRow("Golly's glider")
        << QByteArray("#N Glider\n#O Richard K. Guy\n#C The smallest spaceship.\n#c www.conwaylife.com\n"
                      "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n")
        << glider << "Glider" << "Richard K. Guy"
        << QStringList{"The smallest spaceship.", "www.conwaylife.com"};
    QTest::newRow("CR LF line ends") << QByteArray("#N Glider\r\nx = 3, y = 3\r\nbo$2bo$\r\n3o!\r\n") << glider
                                     << "Glider" << "" << QStringList();
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf#N Glider\nbo$2bo$3o!") << glider << "Glider"
                                     << "" << QStringList();
    QTest::newRow("CR line ends") << QByteArray("#N Glider\rx = 3, y = 3\rbo$2bo$\r3o!\r") << glider << "Glider"
                                  << "" << QStringList();
    QTest::newRow("other # lines ignored, UTF-8 name")
        << QByteArray("\n#r B3/S23\n#N Größter Gleiter\n#P 3 4\n\nx = 3, y = 3\nbo$2bo$3o!") << glider
        << "Größter Gleiter" << "" << QStringList();
    QTest::newRow("no header: the extent of the cells") << QByteArray("bo$2bo$3o!") << glider << "" << ""
                                                        << QStringList();
    QTest::newRow("no ! at the end") << QByteArray("x = 3, y = 3\nbo$2bo$3o") << glider << "" << ""
                                     << QStringList();
    // Without the stop at '!', the q would be refused and "$$o" would add rows.
    QTest::newRow("text after ! ignored") << QByteArray("x = 3, y = 3\nbo$2bo$3o! q 7 #x\n$$o")
                                          << glider << "" << "" << QStringList();
    QTest::newRow("blanks and line breaks between items")
        << QByteArray("x = 3, y = 3\n b o $\t2b\r\no $ \n\n3o  !") << glider << "" << "" << QStringList();
    QTest::newRow("header without blanks, lower-case rule")
        << QByteArray("x=3,y=3,rule=b3/s23\nbo$2bo$3o!") << glider << "" << "" << QStringList();
    // The header gives the least size: the cells reach only row 2 and column 2, and the rest up to
    // 5 x 4 is filled with dead cells.
    QTest::newRow("dead margins of the header count")
        << QByteArray("x = 5, y = 4\n$bo!") << QStringList{".....", ".O...", ".....", "....."} << "" << ""
        << QStringList();
    // The size is the larger of header and cells in each direction: width 4 instead of 2, height 2
    // instead of 1.
    QTest::newRow("cells beyond the header widen it")
        << QByteArray("x = 2, y = 1\n4o$o!") << QStringList{"OOOO", "O..."} << "" << "" << QStringList();
    // 3$ ends the first row and skips two more, so "2o" lands in row 4.
    QTest::newRow("a count before $ adds empty rows")
        << QByteArray("o3$2o!") << QStringList{"O.", "..", "..", "OO"} << "" << "" << QStringList();
    // Rows count once a cell is placed in them; "2o$$!" therefore stays one row high.
    QTest::newRow("$ at the end adds no row") << QByteArray("2o$$!") << QStringList{"OO"} << "" << ""
                                              << QStringList();
    // The letters of multi-state files and b and o may be mixed: A is live, B, C and D are the
    // obstacles 2, 3 and 4. Both rows are filled up to the header's width of 6.
    QTest::newRow("states . A B C D")
        << QByteArray("x = 6, y = 2\n.A2B$CDbo!") << QStringList{".O22..", "34.O.."} << "" << ""
        << QStringList();
    // A '#' starts such a line only at its beginning; after cells in the same line it is refused
    // as an unknown character, see refusesBadFiles_data.
    QTest::newRow("# lines after the header and among the cells are comments")
        << QByteArray("#N Glider\nx = 3, y = 3\n#C after the header\nbo$2bo$\n#C among the cells\r\n#O Guy\n3o!")
        << glider << "Glider" << "Guy" << QStringList{"after the header", "among the cells"};
    // 100o fills row 1, 99$ goes on to row 100, and 99b leaves just column 100 for the last cell.
    // That touches both limits without passing them.
    QTest::newRow("the largest pattern")
        << (QByteArray("x = 100, y = 100\n100o99$99bo!"))
        << (QStringList{QString(100, QLatin1Char('O'))} + QStringList(98, QString(100, QLatin1Char('.')))
            + QStringList{QString(99, QLatin1Char('.')) + QLatin1Char('O')})
        << "" << "" << QStringList();
}

void TestRleFile::readsGoodFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);

    // The file name serves the error messages only: the rows without a #N line expect an empty
    // name, not "muster".
    const RleContents contents = readRle(file, QStringLiteral("muster.rle"));
    QCOMPARE(contents.pattern.rows(), rows);
    QTEST(contents.pattern.name, "name");
    QTEST(contents.pattern.author, "author");
    QTEST(contents.pattern.comments, "comments");
}

void TestRleFile::readsRulesAndFields_data()
{
    QTest::addColumn<QByteArray>("header");
    // The rule as written in the file, without the field suffix and the blanks around it; the next
    // column has it in the normal B/S form.
    QTest::addColumn<QString>("ruleText");
    QTest::addColumn<QString>("rule"); // formatted, empty for none
    QTest::addColumn<QString>("topology"); // "P50", "T7", or empty

    QTest::newRow("no rule") << QByteArray("x = 1, y = 1") << "" << "" << "";
    QTest::newRow("B/S") << QByteArray("x = 1, y = 1, rule = B36/S23") << "B36/S23" << "B36/S23" << "";
    // Without letters the survival digits come first, so 23/3 means birth on 3 and survival on 2
    // or 3.
    QTest::newRow("survival first") << QByteArray("x = 1, y = 1, rule = 23/3") << "23/3" << "B3/S23" << "";
    QTest::newRow("bounded") << QByteArray("x = 1, y = 1, rule = B3/S23:P50,50") << "B3/S23" << "B3/S23"
                             << "P50";
    QTest::newRow("torus") << QByteArray("x = 1, y = 1, rule = B3678/S34678:T7,7") << "B3678/S34678"
                           << "B3678/S34678" << "T7";
    QTest::newRow("lower-case suffix, blanks") << QByteArray("x = 1, y = 1, rule = B2/S :t100,100  ")
                                               << "B2/S" << "B2/S" << "T100";
    QTest::newRow("smallest field") << QByteArray("x = 1, y = 1, rule = B3/S23:P1,1") << "B3/S23" << "B3/S23"
                                    << "P1";
}

void TestRleFile::readsRulesAndFields()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, rule);
    QFETCH(QString, topology);

    // The smallest body, a single live cell, fits even the 1 x 1 field of the last row.
    const RleContents contents = readRle(header + "\no!\n", QStringLiteral("muster.rle"));
    QTEST(contents.ruleText, "ruleText");
    // A rule or field that is absent turns into an empty text, so that one column can express both
    // cases.
    QCOMPARE(contents.rule ? formatRule(*contents.rule) : QString(), rule);
    const QString readTopology = contents.topology
        ? (contents.topology->torus ? QStringLiteral("T") : QStringLiteral("P"))
            + QString::number(contents.topology->cellsPerRow)
        : QString();
    QCOMPARE(readTopology, topology);
    QCOMPARE(contents.pattern.rows(), QStringList{"O"});
}

void TestRleFile::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    // Lines and columns count from 1. The reason is inserted last, so that a % followed by a digit
    // in it would not be taken for a place marker.
    const auto at = [](int line, int column, const QString &reason) {
        return QStringLiteral("muster.rle, Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(reason);
    };
    // The position is that of the item or number that first goes beyond the limit, while width and
    // height are those of the whole pattern.
    const auto tooLarge = [&](int line, int column, qint64 width, qint64 height, int field) {
        return at(line, column, QStringLiteral("Das Muster ist %1 × %2 Zellen groß; das Feld fasst höchstens "
                                               "%3 × %3 Zellen")
                                    .arg(width)
                                    .arg(height)
                                    .arg(field));
    };

    QTest::newRow("unknown letter") << QByteArray("#N x\nx = 3, y = 3\nbo$2bq$3o!")
                                    << at(3, 6, QStringLiteral("Unbekanntes Zeichen 'q'"));
    QTest::newRow("unknown letter after CR LF") << QByteArray("x = 3, y = 3\r\n\r\n  E!")
                                                << at(3, 3, QStringLiteral("Unbekanntes Zeichen 'E'"));
    // Both bytes of the umlaut must appear as one character in the message.
    QTest::newRow("umlaut") << QByteArray("2oä!") << at(1, 3, QStringLiteral("Unbekanntes Zeichen 'ä'"));
    QTest::newRow("control character") << QByteArray("o\x01o!")
                                       << at(1, 2, QStringLiteral("Unbekanntes Zeichen mit dem Code 1"));
    QTest::newRow("# within a line of cells") << QByteArray("x = 2, y = 1\no#C late\n!")
                                              << at(2, 2, QStringLiteral("Unbekanntes Zeichen '#'"));
    QTest::newRow("count 0") << QByteArray("o$0o!")
                             << at(1, 3, QStringLiteral("Die Wiederholungszahl 0 ist nicht erlaubt"));
    // Blanks may stand between items but not inside one. The position is the place after the
    // count, where the letter should be; for a count at the end of the file that is one column
    // past the last character.
    QTest::newRow("blank after a count")
        << QByteArray("3 o!")
        << at(1, 2, QStringLiteral("Auf die Wiederholungszahl 3 folgt kein Zeichen für Zellen oder Zeilenende"));
    QTest::newRow("count at the end")
        << QByteArray("o$12")
        << at(1, 5, QStringLiteral("Auf die Wiederholungszahl 12 folgt kein Zeichen für Zellen oder Zeilenende"));
    QTest::newRow("count before !") << QByteArray("o4!") << at(1, 3, QStringLiteral("Unbekanntes Zeichen '!'"));
    // The position is the start of the count. Nine digits still pass as a number, and the next
    // case fails on the pattern's size instead.
    QTest::newRow("count of ten digits")
        << QByteArray("bo$1000000000o!") << at(1, 4, QStringLiteral("Die Wiederholungszahl ist zu groß"));
    QTest::newRow("huge run, refused before it is expanded") << QByteArray("bo$999999999o!")
                                                             << tooLarge(1, 4, 999999999, 2, 100);
    // The 100$ alone is no error: the row number becomes too large when a cell is placed in row
    // 101, so the position is the o in column 6.
    QTest::newRow("many empty rows") << QByteArray("o100$o!") << tooLarge(1, 6, 1, 101, 100);
    QTest::newRow("header too wide") << QByteArray("x = 120, y = 80\n!") << tooLarge(1, 5, 120, 80, 100);
    QTest::newRow("header too high") << QByteArray("x = 3, y = 101\n!") << tooLarge(1, 12, 3, 101, 100);
    // Reading goes on after the first run that is too wide, to learn the full size: 101o in row 1,
    // b3o in row 2, two empty rows and a last cell in row 5 give 101 × 5.
    QTest::newRow("the size of the whole pattern is named")
        << QByteArray("x = 3, y = 3\n101o$b3o$$$o!") << tooLarge(2, 1, 101, 5, 100);
    // The suffix lowers the limit from 100 to its own field size, for the header as well as for
    // the cells in the next case.
    QTest::newRow("header larger than its field")
        << QByteArray("x = 12, y = 3, rule = B3/S23:P10,10\n!") << tooLarge(1, 5, 12, 3, 10);
    QTest::newRow("cells beyond the field of the suffix")
        << QByteArray("x = 3, y = 3, rule = B3/S23:T5,5\n$$6o!") << tooLarge(2, 3, 6, 3, 5);
    QTest::newRow("header number of ten digits") << QByteArray("x = 1234567890, y = 1\n!")
                                                 << at(1, 5, QStringLiteral("Die Zahl ist zu groß"));

    QTest::newRow("header without =") << QByteArray("x 3, y = 3\no!")
                                      << at(1, 3, QStringLiteral("Im Kopf wird '=' nach 'x' erwartet"));
    QTest::newRow("header without y") << QByteArray("x = 3\no!")
                                      << at(1, 6, QStringLiteral("Im Kopf wird ',' nach der Breite erwartet"));
    QTest::newRow("header with a letter for the height")
        << QByteArray("x = 3, y = a\no!") << at(1, 12, QStringLiteral("Im Kopf wird eine Zahl erwartet"));
    QTest::newRow("header with a negative width")
        << QByteArray("x = -3, y = 3\no!") << at(1, 5, QStringLiteral("Im Kopf wird eine Zahl erwartet"));
    QTest::newRow("header with something else after the height")
        << QByteArray("x = 3, y = 3; rule = B3/S23\no!")
        << at(1, 13, QStringLiteral("Im Kopf wird ',' oder das Zeilenende nach der Höhe erwartet"));
    // The key is matched letter by letter: "rule" fits, and the s in column 19 stands where '=' is
    // expected. For "rul" the position is the blank in column 18, the first place that differs.
    QTest::newRow("header with another key")
        << QByteArray("x = 3, y = 3, rules = B3/S23\no!") << at(1, 19, QStringLiteral("Im Kopf wird '=' nach 'rule' erwartet"));
    QTest::newRow("header with a misspelt key")
        << QByteArray("x = 3, y = 3, rul = B3/S23\no!") << at(1, 18, QStringLiteral("Im Kopf wird 'rule' erwartet"));

    // Faults within the rule are reported at its start in column 22, not at the digit itself,
    // which is in column 24.
    QTest::newRow("digit 9 in the rule") << QByteArray("x = 1, y = 1, rule = B39/S23\no!")
                                         << at(1, 22, QStringLiteral("Die Ziffer 9 ist keine Nachbarzahl (0 bis 8)"));
    QTest::newRow("rule name") << QByteArray("x = 1, y = 1, rule = Life\no!")
                               << at(1, 22, QStringLiteral("Eine Regel hat genau einen Schrägstrich zwischen "
                                                           "Geburt und Überleben, etwa B3/S23"));
    QTest::newRow("empty rule") << QByteArray("x = 1, y = 1, rule =\no!")
                                << at(1, 21, QStringLiteral("Es ist keine Regel angegeben"));
    const QString unknownSuffix = QStringLiteral("Unbekannte Feldangabe ':%1'; erlaubt sind :Pn,n (begrenztes "
                                                 "Feld) und :Tn,n (Torus) mit n von 1 bis 100");
    // Faults of the suffix are reported at its colon, here column 28.
    QTest::newRow("Klein bottle") << QByteArray("x = 1, y = 1, rule = B3/S23:K10,10\no!")
                                  << at(1, 28, unknownSuffix.arg("K10,10"));
    QTest::newRow("torus without size") << QByteArray("x = 1, y = 1, rule = B3/S23:T\no!")
                                        << at(1, 28, unknownSuffix.arg("T"));
    // The two numbers are compared before their range is checked: 0 and 10 differ, so the field is
    // called not square. Only equal numbers, such as 0,0 and 101,101, get as far as the message
    // about the size.
    QTest::newRow("infinite width") << QByteArray("x = 1, y = 1, rule = B3/S23:P0,10\no!")
                                    << at(1, 28, QStringLiteral("Das Feld ':P0,10' ist nicht quadratisch; erlaubt "
                                                                "sind nur Felder von n × n Zellen"));
    QTest::newRow("not square") << QByteArray("x = 1, y = 1, rule = B3/S23:P10,20\no!")
                                << at(1, 28, QStringLiteral("Das Feld ':P10,20' ist nicht quadratisch; erlaubt "
                                                            "sind nur Felder von n × n Zellen"));
    QTest::newRow("field of 0") << QByteArray("x = 1, y = 1, rule = B3/S23:P0,0\no!")
                                << at(1, 28, QStringLiteral("Die Feldgröße 0 liegt nicht zwischen 1 und 100"));
    QTest::newRow("field of 101") << QByteArray("x = 1, y = 1, rule = B3/S23:T101,101\no!")
                                  << at(1, 28, QStringLiteral("Die Feldgröße 101 liegt nicht zwischen 1 und 100"));

    // The position is where reading ended: the start of an empty file, the line after the last
    // comment, or the '!'.
    QTest::newRow("empty file") << QByteArray() << at(1, 1, QStringLiteral("Die Datei enthält kein Muster"));
    QTest::newRow("comments only") << QByteArray("#N Nichts\n")
                                   << at(2, 1, QStringLiteral("Die Datei enthält kein Muster"));
    QTest::newRow("empty box") << QByteArray("x = 0, y = 0\n!")
                               << at(2, 1, QStringLiteral("Die Datei enthält kein Muster"));
    // Ends of rows give no width, so three of them are still no pattern.
    QTest::newRow("rows without cells") << QByteArray("3$!")
                                        << at(1, 3, QStringLiteral("Die Datei enthält kein Muster"));
}

void TestRleFile::refusesBadFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    try {
        // A return without an exception fails the test at once, with the size that was read as a
        // hint. An exception of another type is not caught here and fails it too.
        const RleContents contents = readRle(file, QStringLiteral("muster.rle"));
        QFAIL(qPrintable(QStringLiteral("read a %1 x %2 pattern").arg(contents.pattern.width()).arg(contents.pattern.height())));
    } catch (const FileError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestRleFile::writesAsGolly()
{
    const Pattern field = rowsPattern({
        ".....",
        ".O...",
        "..OO.",
        ".....",
        ".....",
    });
    // Dead cells at the end of a row and dead rows at the end of the field are left out; the
    // header keeps the full size for reading. The first $ ends the empty row 1, "bo" is row 2,
    // "2b2o" is row 3, and rows 4 and 5 do not appear. A count of 1 is not written.
    const QByteArray expected = "#N muster\n"
                                "#C Cellwright, Generation 17\n"
                                "x = 5, y = 5, rule = B36/S23:P5,5\n"
                                "$bo$2b2o!\n";
    QCOMPARE(writeRle(field, QStringLiteral("muster"), 17, *parseRule(QStringLiteral("B36/S23")), false),
             expected);

    const QByteArray torus = writeRle(field, QStringLiteral("ring"), -3, LifeRule::conway(), true);
    // The line ends on both sides make sure that this is the whole header line.
    QVERIFY2(torus.contains("\nx = 5, y = 5, rule = B3/S23:T5,5\n"), torus.constData());
    QVERIFY2(torus.contains("#C Cellwright, Generation -3\n"), torus.constData());

    // With no live cell the body is just the '!'; the header alone carries the size.
    QCOMPARE(writeRle(Pattern(3, 3), QStringLiteral("leer"), 0, LifeRule::conway(), false),
             QByteArray("#N leer\n#C Cellwright, Generation 0\nx = 3, y = 3, rule = B3/S23:P3,3\n!\n"));
}

void TestRleFile::writesObstaclesWithLetters()
{
    const Pattern field = rowsPattern({
        "O2..",
        "....",
        "3344",
        "....",
    });
    // With obstacles in the field, live cells are written as A instead of o, and a further comment
    // line explains the letters. The first row is "AB" without its dead end, 2$ ends it together
    // with the empty second row, and "3344" becomes "2C2D". The dead last row is left out.
    const QByteArray expected = "#N hindernis\n"
                                "#C Cellwright, Generation 5\n"
                                "#C Hindernisse: B = Ölverkommen, C = Tornado, D = GAU (A = lebende Zelle)\n"
                                "x = 4, y = 4, rule = B3/S23:P4,4\n"
                                "AB2$2C2D!\n";
    QCOMPARE(writeRle(field, QStringLiteral("hindernis"), 5, LifeRule::conway(), false), expected);
}

void TestRleFile::writesLinesOfAtMost70CharactersWithoutSplittingItems()
{
    const Pattern field = randomField(100, 7, true);
    const QByteArray file = writeRle(field, QStringLiteral("zufall"), 1, LifeRule::conway(), false);
    const QList<QByteArray> lines = file.split('\n');
    // The file ends with a line end, so split gives an empty last element; the last line of cells
    // is therefore at size() - 2.
    QCOMPARE(lines.last(), QByteArray());
    const qsizetype header = lines.indexOf("x = 100, y = 100, rule = B3/S23:P100,100");
    // Rules out -1 for a missing header as well as 0, since the comment lines come first.
    QVERIFY(header > 0);
    int fullLines = 0;
    for (qsizetype i = header + 1; i < lines.size() - 1; ++i) {
        const QByteArray &line = lines[i];
        QVERIFY2(line.size() <= 70, line.constData());
        // No item split: a line never ends in a count, nor does the next
        // start where a longer line would have had room for its first item.
        QVERIFY2(!std::isdigit(static_cast<unsigned char>(line.back())), line.constData());
        // Leaves out the last line of cells, which has no following line and may be short.
        if (i + 2 < lines.size()) {
            const QByteArray &next = lines[i + 1];
            qsizetype firstItem = 0;
            while (std::isdigit(static_cast<unsigned char>(next[firstItem])))
                ++firstItem;
            // An item is its digits and one letter, hence the + 1. If the next line starts with
            // "12o", a line of 67 characters would have had room for it (67 + 3 = 70), but one of
            // 68 would not.
            QVERIFY2(line.size() + firstItem + 1 > 70, line.constData());
            fullLines += line.size() >= 68;
        }
    }
    // Makes sure the field was large enough for the checks in the loop to mean something.
    QVERIFY(fullLines > 10);
    QVERIFY(lines[lines.size() - 2].endsWith('!'));
    QCOMPARE(readRle(file, QStringLiteral("zufall.rle")).pattern, field);
}

void TestRleFile::roundTripsLibraryObjectsAndRandomFields_data()
{
    QTest::addColumn<Pattern>("field");
    QTest::addColumn<bool>("torus");

    for (const LibraryObject &object : patternLibrary()) {
        QTest::addRow("%s", qPrintable(object.caption)) << fieldAround(object.pattern) << false;
        // The turned objects are written as a torus and the others as a bounded field, so both
        // suffixes are covered.
        QTest::addRow("%s turned", qPrintable(object.caption))
            << fieldAround(object.pattern.rotatedClockwise()) << true;
    }
    // Includes the smallest and the largest field size and the ones next to them. Adding 1000 to
    // the seed gives the fields with obstacles seeds of their own.
    for (const int n : {1, 2, 37, 99, 100}) {
        QTest::addRow("random %d", n) << randomField(n, std::uint32_t(n), false) << false;
        QTest::addRow("random %d with obstacles", n) << randomField(n, std::uint32_t(n) + 1000, true) << true;
    }
}

void TestRleFile::roundTripsLibraryObjectsAndRandomFields()
{
    QFETCH(Pattern, field);
    QFETCH(bool, torus);

    // Not Conway's rule, so that a reader that dropped the rule and fell back to B3/S23 would be
    // noticed.
    const LifeRule highLife = *parseRule(QStringLiteral("B36/S23"));
    const QByteArray file = writeRle(field, QStringLiteral("rund"), 42, highLife, torus);
    const RleContents contents = readRle(file, QStringLiteral("rund.rle"));
    QCOMPARE(contents.pattern.rows(), field.rows());
    QCOMPARE(contents.pattern.name, QStringLiteral("rund"));
    QCOMPARE(contents.rule, std::optional<LifeRule>(highLife));
    // The suffix must carry the field's own size along with its kind, so the expected value is
    // built from the width of the field that was written.
    QCOMPARE(contents.topology, std::optional<PatternTopology>(PatternTopology{torus, field.width()}));
}

QTEST_GUILESS_MAIN(TestRleFile)
#include "tst_rlefile.moc"

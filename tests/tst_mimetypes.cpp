/*
 * Builds a private MIME database from the program's definition file and checks what Qt reads from
 * it. The set-up fills a temporary data directory, points XDG_DATA_DIRS at it and runs
 * update-mime-database; Qt Test calls it before the other tests, which rely on its result. One
 * test then writes small sample files and compares the type found for each, the other looks at the
 * names, parents and patterns of the types themselves.
 */
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program's MIME definitions, built into a MIME database of their own by
// shared-mime-info's update-mime-database, which checks them against its
// rules, and read by Qt beside the system's types: pattern files get their
// types, other files keep theirs.
namespace {

// `text` as gzip writes it.
QByteArray gzipped(const QByteArray &text)
{
    // Runs the gzip program as a filter from standard input to standard output. With --no-name the
    // header carries neither file name nor time, so equal text gives equal bytes.
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("--no-name")});
    gzip.waitForStarted();
    gzip.write(text);
    // Tells gzip that its input has ended; without this it would go on waiting for more and not
    // finish.
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

} // namespace

class TestMimeTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void detects_data();
    void detects();
    void germanNamesAndPlainText();

private:
    // Members rather than locals, because the database and the sample files must last through all
    // tests; QTemporaryDir deletes them when the test object goes.
    QTemporaryDir dataDir;
    QTemporaryDir files;
};

void TestMimeTypes::initTestCase()
{
    QVERIFY(dataDir.isValid());
    QVERIFY(files.isValid());
    const QString mimeDir = dataDir.filePath(QStringLiteral("mime"));
    // The packages subdirectory is where update-mime-database looks for its XML sources; the files
    // it generates go into mimeDir itself.
    QVERIFY(QDir().mkpath(mimeDir + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(QStringLiteral(CELLWRIGHT_MIME_FILE),
                        mimeDir + QStringLiteral("/packages/org.cellwright.Cellwright.xml")));

    // Read by Qt at the database's first use, and by update-mime-database,
    // which complains about a directory outside it.
    qputenv("XDG_DATA_DIRS", (dataDir.path() + QStringLiteral(":/usr/share")).toLocal8Bit());

    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {mimeDir});
    // False both when the program could not be started and when it did not end within the default
    // time limit.
    QVERIFY2(update.waitForFinished(), "update-mime-database did not run");
    const QString complaints = QString::fromLocal8Bit(update.readAllStandardError());
    // Checked apart from the exit code, so that a mere warning on the error channel also fails the
    // set-up.
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
    QCOMPARE(update.exitStatus(), QProcess::NormalExit);
    QCOMPARE(update.exitCode(), 0);
}

void TestMimeTypes::detects_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("type");

    // The rows vary name and first line separately: some files open with a comment, others
    // directly with the header or the cells, and one has no telling name at all.
    QTest::newRow("RLE with a name line") << "glider.rle"
                                          << QByteArray("#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n")
                                          << "application/x-life-rle";
    QTest::newRow("RLE with a comment line") << "comment.rle" << QByteArray("#C A glider\nx = 3, y = 3\nbo$2bo$3o!\n")
                                             << "application/x-life-rle";
    QTest::newRow("RLE with only its header") << "bare.rle" << QByteArray("x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n")
                                              << "application/x-life-rle";
    QTest::newRow("RLE header without blanks") << "tight.rle" << QByteArray("x=3,y=3\nbo$2bo$3o!\n")
                                               << "application/x-life-rle";
    QTest::newRow("plaintext with a name") << "glider.cells" << QByteArray("!Name: Glider\n.O.\n..O\nOOO\n")
                                           << "application/x-life-cells";
    QTest::newRow("plaintext without comments") << "bare.cells" << QByteArray(".O.\n..O\nOOO\n")
                                                << "application/x-life-cells";
    // With no contents to look at, only the pattern *.cells can decide.
    QTest::newRow("empty plaintext file") << "empty.cells" << QByteArray() << "application/x-life-cells";
    QTest::newRow("RLE as Golly writes it") << "golly.rle"
                                            << QByteArray("#CXRLE Pos=-1,-1\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n")
                                            << "application/x-life-rle";
    // The bytes are ordinary gzip data, yet the expected type is the special one and not the
    // general application/gzip.
    QTest::newRow("gzip-compressed RLE") << "glider.rle.gz" << gzipped("#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n")
                                         << "application/x-life-rle-gzip";
    QTest::newRow("Life 1.05") << "glider.lif" << QByteArray("#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n")
                               << "application/x-life-lif";
    QTest::newRow("Life 1.06 as .life") << "glider.life" << QByteArray("#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n")
                                        << "application/x-life-lif";
    // Without an extension no name pattern fits, so the type has to come from the line "#Life
    // 1.06".
    QTest::newRow("Life 1.06 under another name") << "acorn" << QByteArray("#Life 1.06\n-2 -1\n0 0\n")
                                                  << "application/x-life-lif";
    // The text is a valid beginning of an RLE file, but the name ends in .txt: the definitions
    // must not take such files over.
    QTest::newRow("a text file stays text") << "notes.txt" << QByteArray("x = 3, y = 3\n") << "text/plain";
}

void TestMimeTypes::detects()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QString, type);

    QFile file(files.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    // Closing writes out the buffered bytes; the database opens the file anew by its name and
    // would otherwise find it empty.
    file.close();

    QCOMPARE(QMimeDatabase().mimeTypeForFile(file.fileName()).name(), type);
}

void TestMimeTypes::germanNamesAndPlainText()
{
    const QMimeDatabase database;
    const QMimeType rle = database.mimeTypeForName(QStringLiteral("application/x-life-rle"));
    const QMimeType cells = database.mimeTypeForName(QStringLiteral("application/x-life-cells"));
    QVERIFY(rle.isValid());
    QVERIFY(cells.isValid());
    // comment() chooses its text by the default locale, so the expected German depends on the
    // language in force when the test runs.
    QCOMPARE(rle.comment(), QStringLiteral("Life-Muster (RLE)"));
    QCOMPARE(cells.comment(), QStringLiteral("Life-Muster (Plaintext)"));
    QVERIFY(rle.inherits(QStringLiteral("text/plain")));
    QVERIFY(cells.inherits(QStringLiteral("text/plain")));
    // The whole list is compared, so a further pattern would fail here as well as a lost one.
    QCOMPARE(rle.globPatterns(), QStringList{QStringLiteral("*.rle")});
    QCOMPARE(cells.globPatterns(), QStringList{QStringLiteral("*.cells")});

    const QMimeType lif = database.mimeTypeForName(QStringLiteral("application/x-life-lif"));
    const QMimeType rleGzip = database.mimeTypeForName(QStringLiteral("application/x-life-rle-gzip"));
    QCOMPARE(lif.comment(), QStringLiteral("Life-Muster (Life 1.05/1.06)"));
    QCOMPARE(rleGzip.comment(), QStringLiteral("Life-Muster (RLE, gzip-gepackt)"));
    QVERIFY(lif.inherits(QStringLiteral("text/plain")));
    QVERIFY(rleGzip.inherits(QStringLiteral("application/gzip")));
    // Order counts in this comparison: *.lif has to come before *.life.
    QCOMPARE(lif.globPatterns(), QStringList({"*.lif", "*.life"}));
}

QTEST_GUILESS_MAIN(TestMimeTypes)
#include "tst_mimetypes.moc"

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
class TestMimeTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void detects_data();
    void detects();
    void germanNamesAndPlainText();

private:
    QTemporaryDir dataDir;
    QTemporaryDir files;
};

void TestMimeTypes::initTestCase()
{
    QVERIFY(dataDir.isValid());
    QVERIFY(files.isValid());
    const QString mimeDir = dataDir.filePath(QStringLiteral("mime"));
    QVERIFY(QDir().mkpath(mimeDir + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(QStringLiteral(CELLWRIGHT_MIME_FILE),
                        mimeDir + QStringLiteral("/packages/org.cellwright.Cellwright.xml")));

    // Read by Qt at the database's first use, and by update-mime-database,
    // which complains about a directory outside it.
    qputenv("XDG_DATA_DIRS", (dataDir.path() + QStringLiteral(":/usr/share")).toLocal8Bit());

    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {mimeDir});
    QVERIFY2(update.waitForFinished(), "update-mime-database did not run");
    const QString complaints = QString::fromLocal8Bit(update.readAllStandardError());
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
    QCOMPARE(update.exitStatus(), QProcess::NormalExit);
    QCOMPARE(update.exitCode(), 0);
}

void TestMimeTypes::detects_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("type");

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
    QTest::newRow("empty plaintext file") << "empty.cells" << QByteArray() << "application/x-life-cells";
    QTest::newRow("Life 1.05") << "acorn.lif" << QByteArray("#Life 1.05\n#D Acorn\n#N\n#P -3 -1\n.*\n...*\n**..***\n")
                               << "application/x-life-lif";
    QTest::newRow("Life 1.06") << "acorn.life" << QByteArray("#Life 1.06\n-2 -1\n0 0\n-3 1\n-2 1\n1 1\n2 1\n3 1\n")
                               << "application/x-life-lif";
    QTest::newRow("Life 1.06 under another name") << "acorn" << QByteArray("#Life 1.06\n-2 -1\n0 0\n")
                                                  << "application/x-life-lif";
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
    QCOMPARE(rle.comment(), QStringLiteral("Life-Muster (RLE)"));
    QCOMPARE(cells.comment(), QStringLiteral("Life-Muster (Plaintext)"));
    QVERIFY(rle.inherits(QStringLiteral("text/plain")));
    QVERIFY(cells.inherits(QStringLiteral("text/plain")));
    QCOMPARE(rle.globPatterns(), QStringList{QStringLiteral("*.rle")});
    QCOMPARE(cells.globPatterns(), QStringList{QStringLiteral("*.cells")});
    const QMimeType life = database.mimeTypeForName(QStringLiteral("application/x-life-lif"));
    QCOMPARE(life.comment(), QStringLiteral("Life-Muster (Life 1.05/1.06)"));
    QVERIFY(life.inherits(QStringLiteral("text/plain")));
    QCOMPARE(life.globPatterns(), QStringList({"*.lif", "*.life"}));
}

QTEST_GUILESS_MAIN(TestMimeTypes)
#include "tst_mimetypes.moc"

#include "app/applicationtitle.h"
#include "app/applicationversion.h"
#include "app/commandline.h"
#include "app/translations.h"
#include "io/localfilename.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)

// "cellwright [DATEI]": starting with or without a pattern file, the help and
// the version, and the calls that are refused, all with German texts.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reads_data();
    void reads();
    void fileNamesKeepTheirBytes();
    void helpNamesTheFileAndTheOptions();
};

void TestCommandLine::initTestCase()
{
    QCoreApplication::setApplicationName(applicationTitle());
    QCoreApplication::setApplicationVersion(applicationVersion());
    QVERIFY(installGermanTranslations(*QCoreApplication::instance()));
}

void TestCommandLine::reads_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("patternFile");
    QTest::addColumn<std::optional<int>>("exitStatus");
    // Lines the message has, in this order; the last one ends it.
    QTest::addColumn<QStringList>("messageLines");

    const std::optional<int> starts;
    const QStringList noMessage;
    const QString helpHint = QStringLiteral("„cellwright --help“ zeigt, was angegeben werden kann.");

    QTest::newRow("nothing: empty field") << QStringList() << QString() << starts << noMessage;
    QTest::newRow("a file") << QStringList{QStringLiteral("glider.rle")} << QStringLiteral("glider.rle") << starts
                            << noMessage;
    QTest::newRow("a path with blanks") << QStringList{QStringLiteral("/tmp/Mein Muster.cells")}
                                        << QStringLiteral("/tmp/Mein Muster.cells") << starts << noMessage;
    QTest::newRow("a file named like an option after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("--version")} << QStringLiteral("--version") << starts
        << noMessage;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QString() << std::optional<int>(0)
                               << QStringList{QStringLiteral("Cellwright 4.5")};
    QTest::newRow("-v before a file") << QStringList{QStringLiteral("-v"), QStringLiteral("glider.rle")} << QString()
                                      << std::optional<int>(0) << QStringList{QStringLiteral("Cellwright 4.5")};
    QTest::newRow("unknown long option")
        << QStringList{QStringLiteral("--vollbild")} << QString() << std::optional<int>(2)
        << QStringList{QStringLiteral("Unbekannte Option 'vollbild'."), helpHint};
    QTest::newRow("unknown short option beside a file")
        << QStringList{QStringLiteral("glider.rle"), QStringLiteral("-x")} << QString() << std::optional<int>(2)
        << QStringList{QStringLiteral("Unbekannte Option 'x'."), helpHint};
    QTest::newRow("Qt's window-system option")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")} << QString() << std::optional<int>(2)
        << QStringList{QStringLiteral("Unbekannte Option 'platform'."), helpHint};
    QTest::newRow("two files") << QStringList{QStringLiteral("a.rle"), QStringLiteral("b.cells")} << QString()
                               << std::optional<int>(2)
                               << QStringList{QStringLiteral("Zu viele Dateien: Cellwright öffnet eine Musterdatei."),
                                              helpHint};
}

void TestCommandLine::reads()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, patternFile);
    QFETCH(std::optional<int>, exitStatus);
    QFETCH(QStringList, messageLines);

    arguments.prepend(QStringLiteral("/usr/bin/cellwright"));
    const CommandLineRequest request = readCommandLine(arguments);
    QCOMPARE(request.patternFile, patternFile);
    QCOMPARE(request.exitStatus, exitStatus);
    QCOMPARE(request.message, messageLines.isEmpty() ? QString() : messageLines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TestCommandLine::fileNamesKeepTheirBytes()
{
    // A name written under a Latin-1 locale reaches the file it names.
    const char *const argv[] = {"/usr/bin/cellwright", "/tmp/gr\xfcn.rle"};
    const QStringList arguments = commandLineArguments(2, argv);
    QCOMPARE(arguments.first(), QStringLiteral("/usr/bin/cellwright"));
    const CommandLineRequest request = readCommandLine(arguments);
    QCOMPARE(request.exitStatus, std::nullopt);
    QCOMPARE(localFileNameBytes(request.patternFile), QByteArray("/tmp/gr\xfcn.rle"));
    QCOMPARE(QFileInfo(request.patternFile).fileName().size(), 8);
}

void TestCommandLine::helpNamesTheFileAndTheOptions()
{
    for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--help-all")}) {
        const CommandLineRequest request = readCommandLine({QStringLiteral("cellwright"), option});
        QCOMPARE(request.exitStatus, std::optional<int>(0));
        const QString &help = request.message;
        // Qt names the program as this process was called.
        const QString usage = help.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(usage.startsWith(QStringLiteral("Aufruf: ")), qPrintable(usage));
        QVERIFY2(usage.endsWith(QStringLiteral(" [Optionen] [DATEI]")), qPrintable(usage));
        QVERIFY2(help.contains(QStringLiteral("Zeigt Hilfe zu den Kommandozeilenoptionen an.")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("Zeigt Versionsinformation an.")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("Musterdatei")), qPrintable(help));
        QVERIFY2(!help.contains(QStringLiteral("Usage")), qPrintable(help));
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

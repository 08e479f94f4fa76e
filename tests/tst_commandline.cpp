/*
 * Checks the command line of the program from the words given to the status, the message and the
 * output that come back. Tests of reading alone pass words to readCommandLine and compare the
 * request it returns. Tests of the terminal tasks go through runTask, which reads a line, runs the
 * task into memory buffers unless reading has already set an exit status, and returns what was
 * written. Pattern files are made in temporary folders, one set for each test or row, so the tests
 * share no files. They do share the application's name, version and German translations, which
 * initTestCase must set before expected texts can match.
 */
#include "app/program/applicationtitle.h"
#include "app/program/applicationversion.h"
#include "app/program/translations.h"
#include "app/terminal/commandline.h"
#include "app/terminal/terminaltask.h"
#include "io/localfilename.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// QTest stores the values of a data row by their meta type, so a column of std::optional needs the
// type declared before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<RunTempo>)

// "cellwright [DATEI]": starting with or without a pattern file, the help and
// the version, and the calls that are refused, all with German texts.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls a slot ending in _data before the slot it is named after, then runs that slot
    // once for each row. The two names have to stay in step: without its rows, a QFETCH finds
    // nothing to fetch.
    void reads_data();
    void reads();
    void readsTheStartTempo_data();
    void readsTheStartTempo();
    void fileNamesKeepTheirBytes();
    void helpNamesTheFileAndTheOptions();
    void readsTerminalTasks_data();
    void readsTerminalTasks();
    void refusesBadTerminalOptions_data();
    void refusesBadTerminalOptions();
    void refusesASeriesTooLargeToKeep_data();
    void refusesASeriesTooLargeToKeep();
    void refusesEmptyNames_data();
    void refusesEmptyNames();
    void runsSeriesOfAFolder();
    void seriesOfAFolderNamesEachEntryItLeavesOut();
    void seriesOfAFolderTakesEachFilesRule_data();
    void seriesOfAFolderTakesEachFilesRule();
    void runsCensusOfAFile();
    void censusSaysWhichRuleItRanUnder_data();
    void censusSaysWhichRuleItRanUnder();
    void censusNamesTheObjectsWhereRecognised_data();
    void censusNamesTheObjectsWhereRecognised();
    void showsProgressOnlyOnATerminal_data();
    void showsProgressOnlyOnATerminal();
};

namespace {

// The settings a terminal task was read with, in one line.
QString describe(const CommandLineRequest &request)
{
    // Settings that do not belong to the task are printed as well. A row therefore also shows that
    // an option left out keeps its default, such as n=100 for a census.
    const SeriesSettings &s = request.series;
    const QString task = request.task == CommandLineRequest::TerminalTask::Series   ? QStringLiteral("Reihe")
                         : request.task == CommandLineRequest::TerminalTask::Census ? QStringLiteral("Objekte ")
                                                                                          + request.censusFile
                                                                                    : QStringLiteral("keine");
    // Each arg() fills the lowest marker still open, so the order of the calls is the order of the
    // numbers; the call with three strings fills %3 to %5. No blank stands before %5 because "
    // umwelt" brings its own. With no folder the text would end in a blank, which trimmed() takes
    // off.
    return QStringLiteral("%1 n=%2 %3 %4%5 %6:%7:%8 k=%9 g=%10 s=%11 b=%12 t=%13 %14")
        .arg(task)
        .arg(s.cellsPerRow)
        .arg(s.torus ? QStringLiteral("torus") : QStringLiteral("begrenzt"), formatRule(s.rule),
             s.environmentOn ? QStringLiteral(" umwelt") : QString())
        .arg(s.fillFrom)
        .arg(s.fillTo)
        .arg(s.fillStep)
        .arg(s.fieldsPerFill)
        .arg(s.generationLimit)
        .arg(s.seed)
        .arg(s.soupSize)
        .arg(request.threads)
        .arg(request.fieldsFolder)
        .trimmed();
}

// The words of the line, as a shell splits them: "a b" is one.
QStringList arguments(const QString &line)
{
    // The program's name goes first because readCommandLine takes a list laid out like argv. An
    // empty line thus gives a list of one word, a start without arguments.
    return QStringList{QStringLiteral("cellwright")} + QProcess::splitCommand(line);
}

// Opened without QIODevice::Text, so line ends reach the file as given. A QVERIFY that fails here
// leaves only this function: the failure is recorded, but the calling test runs on. The file is
// flushed and closed when `file` goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What one run left behind: its exit status and its two outputs, kept apart so that a test can
// check that an error leaves the standard output empty.
struct TaskOutput
{
    int status;
    QString out;
    // Holds the task's error output followed by the message from reading the line, so a test finds
    // a refusal here whichever of the two steps made it.
    QString err;
    QByteArray errBytes; // as written, file names with their bytes
};

// Runs the task with standard error as a terminal (`terminal`) or not.
TaskOutput runTask(const QString &line, bool terminal = false)
{
    // A line that is refused, or that asks for the help or the version, comes back with an exit
    // status. The task is then not run, both buffers stay empty and only the request's message
    // fills `err`.
    const CommandLineRequest request = readCommandLine(arguments(line));
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = request.exitStatus ? *request.exitStatus : runTerminalTask(request, out, err, terminal);
    // fromUtf8 puts a replacement character where bytes are not valid UTF-8, so `err` cannot prove
    // how such a file name was written. The raw bytes are returned beside it for that; they do not
    // include the request's message.
    return {status, QString::fromUtf8(out.data()), QString::fromUtf8(err.data()) + request.message, err.data()};
}

} // namespace

void TestCommandLine::initTestCase()
{
    // The version text is built from these two values: the rows of reads_data expect "Cellwright
    // 4.5". The translations come last and are verified, since without them the expected German
    // messages would fail one by one with no hint at the cause.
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

    // An empty optional means that nothing ends the program: the window is to open. It is not the
    // same as status 0, which the help and the version give.
    const std::optional<int> starts;
    const QStringList noMessage;
    const QString helpHint = QStringLiteral("„cellwright --help“ zeigt, was angegeben werden kann.");

    QTest::newRow("nothing: empty field") << QStringList() << QString() << starts << noMessage;
    QTest::newRow("a file") << QStringList{QStringLiteral("glider.rle")} << QStringLiteral("glider.rle") << starts
                            << noMessage;
    // The words are passed as a list, not split from a line, so the blank stays inside one
    // argument and the path must come back whole.
    QTest::newRow("a path with blanks") << QStringList{QStringLiteral("/tmp/Mein Muster.cells")}
                                        << QStringLiteral("/tmp/Mein Muster.cells") << starts << noMessage;
    // After "--" a word is a file name even if it begins with dashes. Without that mark the same
    // word would print the version, as the next row shows.
    QTest::newRow("a file named like an option after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("--version")} << QStringLiteral("--version") << starts
        << noMessage;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QString() << std::optional<int>(0)
                               << QStringList{QStringLiteral("Cellwright 4.5")};
    // The version wins over the file beside it: the status is 0 and the pattern file stays empty,
    // so the request does not name a file that will not be opened.
    QTest::newRow("-v before a file") << QStringList{QStringLiteral("-v"), QStringLiteral("glider.rle")} << QString()
                                      << std::optional<int>(0) << QStringList{QStringLiteral("Cellwright 4.5")};
    QTest::newRow("unknown long option")
        << QStringList{QStringLiteral("--vollbild")} << QString() << std::optional<int>(2)
        << QStringList{QStringLiteral("Unbekannte Option 'vollbild'."), helpHint};
    // The option stands after the file, which shows that reading does not stop looking for options
    // at the first file name.
    QTest::newRow("unknown short option beside a file")
        << QStringList{QStringLiteral("glider.rle"), QStringLiteral("-x")} << QString() << std::optional<int>(2)
        << QStringList{QStringLiteral("Unbekannte Option 'x'."), helpHint};
    // A single dash before several letters is read as one long name: the message says 'platform',
    // not 'p'. The word "xcb" after it is not reported as a file, because the unknown option is
    // refused first.
    QTest::newRow("Qt's window-system option")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb")} << QString() << std::optional<int>(2)
        << QStringList{QStringLiteral("Unbekannte Option 'platform'."), helpHint};
    QTest::newRow("two files") << QStringList{QStringLiteral("a.rle"), QStringLiteral("b.cells")} << QString()
                               << std::optional<int>(2)
                               << QStringList{QStringLiteral("Zu viele Dateien: Cellwright öffnet eine Musterdatei."),
                                              helpHint};
}

// One row gives the words after the program's path; the path is added here. The expected message
// is put together from its lines with a newline after the last one too, while a row without lines
// expects no message at all, not a lone newline.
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

void TestCommandLine::readsTheStartTempo_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::optional<RunTempo>>("tempo");
    QTest::addColumn<QString>("refusal"); // the message's first line

    // Without the option the request holds no tempo, so the choice stays with the window. An empty
    // refusal in the third column means that the line must be accepted.
    QTest::newRow("none: the window's own") << QString() << std::optional<RunTempo>() << QString();
    QTest::newRow("1 a second") << QStringLiteral("--tempo 1") << std::optional(RunTempo::PerSecond1) << QString();
    QTest::newRow("50 a second, with a file") << QStringLiteral("--tempo 50 glider.rle")
                                              << std::optional(RunTempo::PerSecond50) << QString();
    QTest::newRow("every generation") << QStringLiteral("--tempo=jede") << std::optional(RunTempo::EveryGeneration)
                                      << QString();
    QTest::newRow("as fast as possible") << QStringLiteral("--tempo max") << std::optional(RunTempo::AsFastAsPossible)
                                         << QString();
    // Only the listed counts are taken. A value between two of them, here 3 between 2 and 5, is
    // refused and not rounded to a neighbour.
    QTest::newRow("a count the menu does not have")
        << QStringLiteral("--tempo 3") << std::optional<RunTempo>()
        << QStringLiteral("„3“ ist kein Tempo: 1, 2, 5, 10, 20, 50, jede oder max.");
    QTest::newRow("in capitals") << QStringLiteral("--tempo MAX") << std::optional<RunTempo>()
                                 << QStringLiteral("„MAX“ ist kein Tempo: 1, 2, 5, 10, 20, 50, jede oder max.");
    // The value 5 is a good one; what is refused is its use with a terminal task. The row
    // therefore also checks that the request ends up without a task although the line asked for
    // one.
    QTest::newRow("with a terminal task")
        << QStringLiteral("--versuchsreihe --tempo 5") << std::optional<RunTempo>()
        << QStringLiteral("Die Option --tempo gilt nur für das Fenster, nicht für --versuchsreihe oder --objekte.");
}

void TestCommandLine::readsTheStartTempo()
{
    QFETCH(QString, line);
    QFETCH(std::optional<RunTempo>, tempo);
    QFETCH(QString, refusal);

    const CommandLineRequest request = readCommandLine(arguments(line));
    QCOMPARE(request.startTempo, tempo);
    // The status follows from the refusal column: no text means no exit status, a text means 2.
    // Only the first line of the message is compared below, since the hint at the help comes after
    // it.
    QCOMPARE(request.exitStatus, refusal.isEmpty() ? std::nullopt : std::optional<int>(2));
    QCOMPARE(request.message.section(QLatin1Char('\n'), 0, 0), refusal);
    QCOMPARE(request.task, CommandLineRequest::TerminalTask::None);
}

void TestCommandLine::fileNamesKeepTheirBytes()
{
    // A name written under a Latin-1 locale reaches the file it names.
    const char *const argv[] = {"/usr/bin/cellwright", "/tmp/gr\xfcn.rle"};
    // The byte fc is "ü" in Latin-1 but no valid UTF-8 on its own, so an ordinary UTF-8 conversion
    // would lose it. commandLineArguments has to produce a QString from which localFileNameBytes
    // gets the same byte back, and readCommandLine must pass that string on unchanged.
    const QStringList arguments = commandLineArguments(2, argv);
    QCOMPARE(arguments.first(), QStringLiteral("/usr/bin/cellwright"));
    const CommandLineRequest request = readCommandLine(arguments);
    QCOMPARE(request.exitStatus, std::nullopt);
    QCOMPARE(localFileNameBytes(request.patternFile), QByteArray("/tmp/gr\xfcn.rle"));
    // "grün.rle" has eight characters. The size shows that the odd byte takes one place in the
    // string and is not spelled out as an escape of several.
    QCOMPARE(QFileInfo(request.patternFile).fileName().size(), 8);
}

void TestCommandLine::helpNamesTheFileAndTheOptions()
{
    // The three ways to ask for the help must end alike, with status 0 and a German text. The word
    // "Usage" is looked for as well, because it would show Qt's own texts left untranslated even
    // if the program's were German.
    for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--help-all")}) {
        const CommandLineRequest request = readCommandLine({QStringLiteral("cellwright"), option});
        QCOMPARE(request.exitStatus, std::optional<int>(0));
        const QString &help = request.message;
        // Qt names the program as this process was called.
        const QString usage = help.section(QLatin1Char('\n'), 0, 0);
        // Only the two ends of the usage line are compared, as the name between them depends on
        // how the test program was started.
        QVERIFY2(usage.startsWith(QStringLiteral("Aufruf: ")), qPrintable(usage));
        QVERIFY2(usage.endsWith(QStringLiteral(" [Optionen] [DATEI]")), qPrintable(usage));
        QVERIFY2(help.contains(QStringLiteral("Zeigt Hilfe zu den Kommandozeilenoptionen an.")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("Zeigt Versionsinformation an.")), qPrintable(help));
        QVERIFY2(help.contains(QStringLiteral("Musterdatei")), qPrintable(help));
        QVERIFY2(!help.contains(QStringLiteral("Usage")), qPrintable(help));
    }
}

void TestCommandLine::readsTerminalTasks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("settings");

    // Options left out show as their defaults: one fill of 37 %, 100 fields for it, and 0 for the
    // soup size and the threads. The seed is given so that the expected line is a fixed one.
    QTest::newRow("series with its defaults and a seed")
        << "--versuchsreihe --seed 12" << "Reihe n=100 begrenzt B3/S23 37:37:1 k=100 g=10000 s=12 b=0 t=0";
    // The seed is the largest unsigned value of 64 bits, 2^64 - 1. It would not survive a detour
    // through a signed number or a double.
    QTest::newRow("series with every option")
        << "--versuchsreihe --groesse 50 --raender torus --regel B36/S23 --umwelt --fuellung 10:50:5 "
           "--felder-je-wert 3 --grenze 200 --seed 18446744073709551615 --suppe 16 --threads 2 --felder muster"
        << "Reihe n=50 torus B36/S23 umwelt 10:50:5 k=3 g=200 s=18446744073709551615 b=16 t=2 muster";
    // The step of 5 does not fit between 30 and 30 and need not: equal ends are a range of one
    // value. The request keeps all three numbers as given.
    QTest::newRow("a fill from a value to the same value")
        << "--versuchsreihe --fuellung 30:30:5 --seed 1" << "Reihe n=100 begrenzt B3/S23 30:30:5 k=100 g=10000 s=1 b=0 t=0";
    // The rule is given in the older order, survival before birth, and comes back as B36/S23. So
    // the rule is compared after reading, not as the text that was typed.
    QTest::newRow("census with a limit and edges")
        << "--objekte feld.rle --grenze 500 --raender torus --regel 23/36"
        << "Objekte feld.rle n=100 torus B36/S23 37:37:1 k=100 g=500 s=0 b=0 t=0";
}

void TestCommandLine::readsTerminalTasks()
{
    QFETCH(QString, line);
    QFETCH(QString, settings);
    const CommandLineRequest request = readCommandLine(arguments(line));
    // The message is compared before the status: if a row is refused by mistake, the failure then
    // prints the reason and not just a number.
    QCOMPARE(request.message, QString());
    QCOMPARE(request.exitStatus, std::optional<int>());
    QCOMPARE(describe(request), settings);
}

void TestCommandLine::refusesBadTerminalOptions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");

    QTest::newRow("size 0") << "--versuchsreihe --groesse 0" << "„0“ ist für --groesse keine ganze Zahl von 1 bis 100.";
    QTest::newRow("size not a number")
        << "--versuchsreihe --groesse zehn" << "„zehn“ ist für --groesse keine ganze Zahl von 1 bis 100.";
    // The quotes keep the blank inside the argument. Numbers are read strictly, so " 50" is
    // refused although 50 itself is in range, and the message repeats the blank.
    QTest::newRow("size with a blank before it")
        << "--versuchsreihe --groesse \" 50\"" << "„ 50“ ist für --groesse keine ganze Zahl von 1 bis 100.";
    QTest::newRow("edges") << "--versuchsreihe --raender rund" << "„rund“ sind keine Ränder: begrenzt oder torus.";
    // A cell has eight neighbours, so a birth on nine cannot occur and the digit 9 makes the text
    // no rule.
    QTest::newRow("rule") << "--versuchsreihe --regel B9/S23"
                          << "„B9/S23“ ist keine Regel.";
    QTest::newRow("fill above 100") << "--versuchsreihe --fuellung 101"
                                    << "„101“ ist keine Füllung: ein Prozentwert von 0 bis 100 oder VON:BIS:SCHRITT "
                                       "mit VON ≤ BIS und SCHRITT ≥ 1.";
    // Both ends lie in 0 to 100, so only their order can be the reason here. The row after it has
    // its ends in order and fails by its step: steps of 0 would never lead from 10 to 50.
    QTest::newRow("fill backwards") << "--versuchsreihe --fuellung 50:10:5"
                                    << "„50:10:5“ ist keine Füllung: ein Prozentwert von 0 bis 100 oder "
                                       "VON:BIS:SCHRITT mit VON ≤ BIS und SCHRITT ≥ 1.";
    QTest::newRow("fill step 0") << "--versuchsreihe --fuellung 10:50:0"
                                 << "„10:50:0“ ist keine Füllung: ein Prozentwert von 0 bis 100 oder "
                                    "VON:BIS:SCHRITT mit VON ≤ BIS und SCHRITT ≥ 1.";
    QTest::newRow("no fields") << "--versuchsreihe --felder-je-wert 0"
                               << "„0“ ist für --felder-je-wert keine ganze Zahl von 1 bis 10000000.";
    // The value begins with a dash but is still taken as the value of --grenze, so the message is
    // about its range and not about an unknown option "5".
    QTest::newRow("limit") << "--versuchsreihe --grenze -5" << "„-5“ ist für --grenze keine ganze Zahl von 1 bis 1000000000.";
    QTest::newRow("seed") << "--versuchsreihe --seed -1"
                          << "„-1“ ist für --seed keine ganze Zahl von 0 bis 18446744073709551615.";
    // The number 5 would fit; the sign alone is refused. A seed consists of digits only.
    QTest::newRow("seed with a plus sign")
        << "--versuchsreihe --seed +5" << "„+5“ ist für --seed keine ganze Zahl von 0 bis 18446744073709551615.";
    // The upper end of the range is not a constant: it is the size of the field, here 20, so the
    // message depends on --groesse. The row before this one shows the lower end for the seed, this
    // one the first value above the top.
    QTest::newRow("soup larger than the field")
        << "--versuchsreihe --groesse 20 --suppe 21" << "„21“ ist für --suppe keine ganze Zahl von 1 bis 20.";
    QTest::newRow("threads") << "--versuchsreihe --threads 0" << "„0“ ist für --threads keine ganze Zahl von 1 bis 256.";
    // Options of a terminal task need one of the two tasks beside them. The text names both
    // because --grenze serves both; --suppe and --threads, further down, name only the series.
    QTest::newRow("series option alone") << "--grenze 10"
                                         << "Die Option --grenze gilt nur zusammen mit --versuchsreihe oder --objekte.";
    QTest::newRow("both tasks") << "--versuchsreihe --objekte a.rle"
                                << "--versuchsreihe und --objekte gehen nicht zusammen.";
    QTest::newRow("series option for the census")
        << "--objekte a.rle --suppe 4" << "Die Option --suppe gilt nur für --versuchsreihe.";
    QTest::newRow("threads for the census")
        << "--objekte a.rle --threads 2" << "Die Option --threads gilt nur für --versuchsreihe.";
    QTest::newRow("a file beside the series")
        << "--versuchsreihe a.rle" << "Zu viele Dateien: --versuchsreihe und --objekte nehmen keine weitere Datei.";
}

// A refused line must leave no task in the request, so that a caller looking at the task alone
// starts nothing. The reason is compared as the beginning of the first line, which lets a row give
// just the part it is about.
void TestCommandLine::refusesBadTerminalOptions()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    const CommandLineRequest request = readCommandLine(arguments(line));
    QCOMPARE(request.exitStatus, std::optional<int>(2));
    QCOMPARE(request.task, CommandLineRequest::TerminalTask::None);
    const QString firstLine = request.message.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(firstLine.startsWith(reason), qPrintable(firstLine));
    QVERIFY(request.message.endsWith(QStringLiteral("„cellwright --help“ zeigt, was angegeben werden kann.\n")));
}

void TestCommandLine::refusesASeriesTooLargeToKeep_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    // Each option inside its range; their product is not.
    QTest::newRow("every fill, ten million each")
        << "--versuchsreihe --felder-je-wert 10000000 --fuellung 0:100:1 --seed 1 --groesse 5 --grenze 1"
        << "Eine Versuchsreihe von 1010000000 Feldern ist zu groß: Höchstens 2000000 Felder gehen in eine Reihe";
    // With no --fuellung there is one fill, so the fields are 1 x 2000001, one more than allowed.
    // The row before it has 101 fills from 0 to 100, times 10000000, which makes the 1010000000 of
    // its message.
    QTest::newRow("one fill, over the limit")
        << "--versuchsreihe --felder-je-wert 2000001 --seed 1 --groesse 5 --grenze 1"
        << "Eine Versuchsreihe von 2000001 Feldern ist zu groß: Höchstens 2000000 Felder gehen in eine Reihe";
}

void TestCommandLine::refusesASeriesTooLargeToKeep()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    // The line goes through runTask, so it does not matter here whether reading or the task itself
    // refuses it. The text must be the end of the error output, and the empty standard output
    // shows that no table was begun.
    const TaskOutput output = runTask(line);
    QCOMPARE(output.status, 2);
    QVERIFY2(output.err.endsWith(message + QLatin1Char('\n')), qPrintable(output.err));
    QCOMPARE(output.out, QString());
}

void TestCommandLine::refusesEmptyNames_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's path
    QTest::addColumn<QString>("reason");

    // An empty name gets a message of its own, apart from the one for a file that cannot be found.
    // Both spellings of the census below must lead to it.
    const QString noFile = QStringLiteral("Keine Datei angegeben: --objekte braucht den Namen einer Musterdatei.");
    QTest::newRow("census of \"\"") << QStringList{"--objekte", ""} << noFile;
    // After "--objekte=" the value is empty; the next word, --grenze, must not be taken as the
    // file name in its place.
    QTest::newRow("census of --objekte=") << QStringList{"--objekte=", "--grenze", "5"} << noFile;
    QTest::newRow("series of the folder \"\"")
        << QStringList{"--versuchsreihe", "--felder", ""}
        << "Kein Ordner angegeben: --felder braucht den Namen eines Ordners.";
    QTest::newRow("the window with the file \"\"")
        << QStringList{""} << "Keine Datei angegeben: Der Name der Musterdatei ist leer.";
}

void TestCommandLine::refusesEmptyNames()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    // The words are passed as a list and not through arguments(), so that the empty one arrives as
    // a word of its own and does not hang on how a line is split.
    const CommandLineRequest request = readCommandLine(QStringList{QStringLiteral("cellwright")} + arguments);
    QCOMPARE(request.exitStatus, std::optional<int>(2));
    QCOMPARE(request.task, CommandLineRequest::TerminalTask::None);
    QCOMPARE(request.message.section(QLatin1Char('\n'), 0, 0), reason);
}

void TestCommandLine::runsSeriesOfAFolder()
{
    QTemporaryDir folder;
    // The digits that begin the names fix the order of the rows. This file names no rule and gets
    // the default field of 100 x 100, while the blinker brings its own of 10 x 10.
    writeFile(folder.filePath(QStringLiteral("1-block.rle")), "x = 2, y = 2\n2o$2o!\n");
    writeFile(folder.filePath(QStringLiteral("2-blinker.rle")), "x = 3, y = 1, rule = B3/S23:P10,10\n3o!\n");
    writeFile(folder.filePath(QStringLiteral("3-diehard.rle")), "x = 8, y = 3\n6bo$2o$bo3b3o!\n");
    // The path goes into the line without quotes, so the temporary folder's path must not contain
    // blanks; arguments() would split it there.
    const TaskOutput run = runTask(QStringLiteral("--versuchsreihe --threads 2 --felder ") + folder.path());
    QCOMPARE(run.err, QStringLiteral("Startfelder: 3 Dateien gelesen, 0 Einträge übergangen\n"));
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(QStringLiteral("\r\n"));
    // The header, three fields and the empty piece after the last line end: the table closes with
    // CR LF, so splitting gives five parts.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(QStringLiteral("Füllung;Feld;Datei;Regel;Endzustand;")));
    // The first column is the fill in whole percent: four cells of 10000 give 0. After the end
    // state come the period, the generation and the live cells.
    QCOMPARE(lines[1], QStringLiteral("0;0;1-block.rle;B3/S23:P100,100;stabil;1;1;4;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0"));
    // Three cells in a field of 10 x 10 are the 3 % in the first column. The blinker's rule and
    // field come from its file.
    QCOMPARE(lines[2], QStringLiteral("3;1;2-blinker.rle;B3/S23:P10,10;periodisch 2;2;2;3;0;0;0;0;0;0;0;0;0;1;0;0;0;0;0"));
    // A field that dies out has no period, so that column is empty and not 0. The diehard's last
    // cells vanish in generation 130, well below the default limit of 10000.
    QCOMPARE(lines[3], QStringLiteral("0;2;3-diehard.rle;B3/S23:P100,100;ausgestorben;;130;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0"));
    QCOMPARE(lines[4], QString());

    // A folder that is not there, or holds no pattern file, ends with status 2.
    const TaskOutput missing = runTask(QStringLiteral("--versuchsreihe --felder ") + folder.filePath("fehlt"));
    QCOMPARE(missing.status, 2);
    QCOMPARE(missing.out, QString());
    QCOMPARE(missing.err, folder.filePath("fehlt") + QStringLiteral(" ist kein lesbarer Ordner\n"));
    QTemporaryDir empty;
    const TaskOutput none = runTask(QStringLiteral("--versuchsreihe --felder ") + empty.path());
    QCOMPARE(none.status, 2);
    QCOMPARE(none.err, empty.path() + QStringLiteral(" enthält keine Musterdatei, die Cellwright lesen kann\n"));

    // Random fields: the seed goes to the error output, the table is the
    // same on one thread and on two.
    const TaskOutput one =
        runTask(QStringLiteral("--versuchsreihe --groesse 30 --felder-je-wert 6 --fuellung 20:40:20 --seed 3 --threads 1"));
    // The same line as before but for the threads. Comparing the two tables in full covers the
    // order of the rows too, which must not depend on which thread finishes first.
    const TaskOutput two =
        runTask(QStringLiteral("--versuchsreihe --groesse 30 --felder-je-wert 6 --fuellung 20:40:20 --seed 3 --threads 2"));
    QCOMPARE(one.err, QStringLiteral("Startzahl: 3\n"));
    // One header and 2 x 6 fields: the fills from 20 to 40 in steps of 20 are 20 and 40.
    QCOMPARE(one.out.count(QStringLiteral("\r\n")), 13);
    QCOMPARE(two.out, one.out);

    // A fill of 0 leaves every field empty: died out in generation 0.
    const TaskOutput unfilled = runTask(QStringLiteral("--versuchsreihe --groesse 12 --raender torus --regel B36/S23 "
                                                    "--felder-je-wert 2 --fuellung 0 --seed 8"));
    QCOMPARE(unfilled.status, 0);
    // section() from part 1 on drops the header and keeps the line ends. The file column is empty,
    // since these fields come from no file.
    QCOMPARE(unfilled.out.section(QStringLiteral("\r\n"), 1),
             QStringLiteral("0;0;;B36/S23:T12,12;ausgestorben;;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\r\n"
                            "0;1;;B36/S23:T12,12;ausgestorben;;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\r\n"));
}

// A folder as users keep them: patterns in every format the window opens,
// one under a name in Latin-1, and entries that are no pattern at all, among
// them a pipe that no one writes to. Each file is a line of the table, each
// other entry a line of the error output, with the count after them.
void TestCommandLine::seriesOfAFolderNamesEachEntryItLeavesOut()
{
    QTemporaryDir folder;
    // The path is kept as bytes with a slash at its end, so names can be appended that no valid
    // UTF-8 text could hold.
    const QByteArray path = localFileNameBytes(folder.path()) + '/';
    // Writes through the system calls, so the name reaches the file system byte for byte. O_EXCL
    // makes a name used twice fail instead of replacing the earlier file. The contents are written
    // by their size, which matters for the packed file: it has zero bytes inside. A failed check
    // leaves only the lambda.
    const auto write = [&](const QByteArray &name, const QByteArray &bytes) {
        const int descriptor = ::open((path + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY2(descriptor >= 0, name.constData());
        QCOMPARE(::write(descriptor, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        QCOMPARE(::close(descriptor), 0);
    };
    write("1-block.rle", "x = 2, y = 2\n2o$2o!\n");
    // "x = 3, y = 1\n3o!\n", packed by gzip -n.
    write("2-blinker.rle.gz", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x50\xb0\x55\x30\xd6\x51"
                                         "\xa8\x04\x52\x86\x5c\xc6\xf9\x8a\x5c\x00\xa0\x80\xbc\x91\x11\x00\x00\x00",
                                         35));
    write("3-bienenstock.cells", "!Name: Bienenstock\n.OO.\nO..O\n.OO.\n");
    write("4-boot.lif", "#Life 1.06\n0 0\n1 0\n0 1\n2 1\n1 2\n");
    // The name is no valid UTF-8 but the contents are a good pattern, so this file must be read
    // and counted like the others.
    write("5-gr\xfcn.rle", "x = 2, y = 2\n2o$2o!\n");
    // Both the name and the contents are bad here: the name has to appear in the error output with
    // its own byte, and the message has to find the "q" in the second line, where it is the fifth
    // character after "2o$2".
    write("6-kaputt-\xe4.rle", "x = 2, y = 2\n2o$2q!\n");
    write("notiz.txt", "Einkaufsliste: Milch, Brot\n");
    // Opening a pipe for reading normally waits for a writer, and none will come. The run must
    // find out what the entry is before it opens it, or this test would hang.
    QCOMPARE(::mkfifo((path + "fifo.rle").constData(), 0600), 0);
    // The link points to itself, so following it never arrives; the next one points to a name that
    // is not there. Each gets its own message, though neither leads to a file.
    QCOMPARE(::symlink("kreis.rle", (path + "kreis.rle").constData()), 0);
    QCOMPARE(::symlink("fehlt.rle", (path + "weg.rle").constData()), 0);
    // A folder may carry the ending of a pattern file. The name alone must not make it one.
    QCOMPARE(::mkdir((path + "x.rle").constData(), 0700), 0);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto removeFiles = qScopeGuard([&] {
        ::unlink((path + "5-gr\xfcn.rle").constData());
        ::unlink((path + "6-kaputt-\xe4.rle").constData());
    });

    const TaskOutput run =
        runTask(QStringLiteral("--versuchsreihe --threads 1 --grenze 100 --felder ") + folder.path());
    // Entries left out do not make the run fail: with at least one file read the status is 0, and
    // the error output says what is missing from the table.
    QCOMPARE(run.status, 0);
    // The name that is not UTF-8 with its bytes, as ls shows it.
    const qsizetype firstLineEnd = run.errBytes.indexOf('\n') + 1;
    // The text is cut in two behind its first escape because "b" and "e" are hex digits: in one
    // piece they would be read as part of it. Had there been no newline, indexOf gives -1, nothing
    // is cut off and the comparison fails.
    QCOMPARE(run.errBytes.left(firstLineEnd), QByteArray("\xc3\x9c" "bergangen: 6-kaputt-\xe4.rle, Zeile 2, "
                                                          "Spalte 5: Unbekanntes Zeichen 'q'\n"));
    // What is left is valid UTF-8 and can be compared as text. The entries are in the order of
    // their names, and the broken pattern above brings their number to six.
    QCOMPARE(QString::fromUtf8(run.errBytes.mid(firstLineEnd)),
             QStringLiteral("Übergangen: fifo.rle ist eine Pipe (FIFO), keine normale Datei\n"
                            "Übergangen: kreis.rle ist eine Kette symbolischer Verknüpfungen ohne Ende\n"
                            "Übergangen: notiz.txt ist kein Musterformat, das Cellwright lesen kann "
                            "(RLE, Plaintext, Life 1.05/1.06).\n"
                            "Übergangen: weg.rle ist eine symbolische Verknüpfung, deren Ziel fehlt\n"
                            "Übergangen: x.rle ist ein Verzeichnis, keine normale Datei\n"
                            "Startfelder: 5 Dateien gelesen, 6 Einträge übergangen\n"));
    // File, rule, end state and period of each field.
    QStringList lines = run.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
    // Parts 2 to 5 of a line, counted from 0, are the file, the rule, the end state and the
    // period. The other columns are covered by the tests of smaller folders.
    for (QString &line : lines)
        line = line.section(QLatin1Char(';'), 2, 5);
    QCOMPARE(lines.size(), 5);
    // The outer parentheses are needed: QCOMPARE is a macro and would take the commas between the
    // braces for its own. The fifth line is left out of this comparison and checked by its two
    // ends.
    QCOMPARE(lines.mid(0, 4), (QStringList{"1-block.rle;B3/S23:P100,100;stabil;1",
                                           "2-blinker.rle.gz;B3/S23:P100,100;periodisch 2;2",
                                           "3-bienenstock.cells;B3/S23:P100,100;stabil;1",
                                           "4-boot.lif;B3/S23:P100,100;stabil;1"}));
    // However the table spells a name that is not UTF-8, its line is there.
    QVERIFY2(lines[4].startsWith(QStringLiteral("5-gr"))
                 && lines[4].endsWith(QStringLiteral("n.rle;B3/S23:P100,100;stabil;1")),
             qPrintable(lines[4]));
}

void TestCommandLine::seriesOfAFolderTakesEachFilesRule_data()
{
    QTest::addColumn<QString>("options");
    // The first eight columns of each field's line: fill to live cells.
    QTest::addColumn<QStringList>("fields");

    // Blocks: under B3/S, without survival, they die out in generation 1.
    QTest::newRow("no options: Conway's rule where a file names none")
        << QString() << QStringList{"0;0;1-ohne-regel.rle;B3/S23:P100,100;stabil;1;1;4",
                                    "0;1;2-conway.rle;B3/S23:P100,100;stabil;1;1;4",
                                    "4;2;3-ohne-ueberleben.rle;B3/S:T10,10;ausgestorben;;1;0"};
    // Rule, edges and size are settled one by one. The second file names a rule but no field, so
    // it keeps B3/S23 and takes the torus of 20 x 20. The third names both and keeps both. The
    // fills follow from the sizes: 4 of 400 cells are 1 %, 4 of 100 are 4 %.
    QTest::newRow("rule, edges and size for the files that name none")
        << "--regel B3/S --raender torus --groesse 20"
        << QStringList{"1;0;1-ohne-regel.rle;B3/S:T20,20;ausgestorben;;1;0",
                       "1;1;2-conway.rle;B3/S23:T20,20;stabil;1;1;4",
                       "4;2;3-ohne-ueberleben.rle;B3/S:T10,10;ausgestorben;;1;0"};
    // The rule given here is also the default, yet the third file must still run under its own. An
    // option does not gain weight by being typed.
    QTest::newRow("Conway's rule given does not overrule a file's")
        << "--regel B3/S23 --raender begrenzt"
        << QStringList{"0;0;1-ohne-regel.rle;B3/S23:P100,100;stabil;1;1;4",
                       "0;1;2-conway.rle;B3/S23:P100,100;stabil;1;1;4",
                       "4;2;3-ohne-ueberleben.rle;B3/S:T10,10;ausgestorben;;1;0"};
}

void TestCommandLine::seriesOfAFolderTakesEachFilesRule()
{
    QFETCH(QString, options);
    QFETCH(QStringList, fields);

    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("1-ohne-regel.rle")), "x = 2, y = 2\n2o$2o!\n");
    writeFile(folder.filePath(QStringLiteral("2-conway.rle")), "x = 2, y = 2, rule = B3/S23\n2o$2o!\n");
    writeFile(folder.filePath(QStringLiteral("3-ohne-ueberleben.rle")), "x = 2, y = 2, rule = B3/S:T10,10\n2o$2o!\n");
    // One arg() with both strings fills the markers in a single pass, so a % in the path is not
    // taken for a marker. With no options the line just ends in a blank, which adds no word.
    const TaskOutput run = runTask(QStringLiteral("--versuchsreihe --felder %1 %2").arg(folder.path(), options));
    QCOMPARE(run.err, QStringLiteral("Startfelder: 3 Dateien gelesen, 0 Einträge übergangen\n"));
    QCOMPARE(run.status, 0);
    // The empty piece after the last line end is skipped and the header dropped, so the rest
    // stands for the files one to one. A file missing from the table shows as a shorter list.
    QStringList lines = run.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
    for (QString &line : lines)
        line = line.section(QLatin1Char(';'), 0, 7);
    QCOMPARE(lines, fields);
}

void TestCommandLine::runsCensusOfAFile()
{
    QTemporaryDir folder;
    // A beacon beside a pre-block that becomes a block in one generation.
    const QString file = folder.filePath(QStringLiteral("feld.rle"));
    // The beacon starts with six cells in columns 1 to 4, the pre-block with three in columns 9
    // and 10. Since the pre-block changes once, the field repeats only from generation 1 on; two
    // generations later, in 3, the repeat is seen. There are then 8 + 4 = 12 live cells.
    writeFile(file, "x = 10, y = 4\n2o6b2o$o7bo$3bo$2b2o!\n");
    const TaskOutput census = runTask(QStringLiteral("--objekte ") + file);
    QCOMPARE(census.err, QString());
    QCOMPARE(census.status, 0);
    // The box (10 x 4) is centred: rows 49..52, columns 46..55. In
    // generation 3 the beacon has its eight cells.
    QCOMPARE(census.out, QStringLiteral("Periodisch (Periode 2) seit Generation 1, erkannt in Generation 3, 12 lebende "
                                        "Zellen\n"
                                        "1 × Block, 1 × Leuchtfeuer\n"
                                        "Leuchtfeuer: 8 Zellen ab Zeile 49, Spalte 46\n"
                                        "Block: 4 Zellen ab Zeile 49, Spalte 54\n"));

    // The R-pentomino is still changing at generation 50. A run that reaches its limit is no
    // error: it says so on the standard output and ends with 1, while a file that cannot be read
    // ends with 2.
    const QString growing = folder.filePath(QStringLiteral("r.rle"));
    writeFile(growing, "x = 3, y = 3\nb2o$2o$bo!\n");
    const TaskOutput open = runTask(QStringLiteral("--objekte ") + growing + QStringLiteral(" --grenze 50"));
    QCOMPARE(open.status, 1);
    QCOMPARE(open.out, QStringLiteral("Kein Endzustand bis Generation 50 (--grenze).\n"));

    const TaskOutput missing = runTask(QStringLiteral("--objekte ") + folder.filePath("fehlt.rle"));
    QCOMPARE(missing.status, 2);
    // The message has the file's name without its folder, so the expected text does not depend on
    // where the temporary folder is.
    QCOMPARE(missing.err, QStringLiteral("fehlt.rle: Datei nicht gefunden\n"));
}

void TestCommandLine::censusSaysWhichRuleItRanUnder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("err");

    // Blocks: under B3/S, without survival, they die out in generation 1.
    const QByteArray block = "x = 2, y = 2\n2o$2o!\n";
    const QByteArray conwayBlock = "x = 2, y = 2, rule = B3/S23\n2o$2o!\n";
    // A block never changes, so its end state holds from generation 0, but it takes one step to
    // see that. The two generations in the line therefore differ by one.
    const QString stable = QStringLiteral("Stabil seit Generation 0, erkannt in Generation 1, 4 lebende Zellen");
    // Under B3/S a live cell cannot stay, and no cell beside a block has three live neighbours, so
    // nothing is left after one step. The first line alone thus tells which rule was in force.
    const QString extinct = QStringLiteral("Ausgestorben in Generation 1, erkannt in Generation 1, 0 lebende Zellen");
    // These notes go to the error output and are expected only when --regel was given. The census
    // itself stays the same text with or without them.
    const QString fromOption = QStringLiteral("Regel: B3/S, aus --regel\n");
    const QString fromFile =
        QStringLiteral("Regel: B3/S23, aus der Datei (--regel gilt nur für Dateien ohne Regel)\n");
    // A field file of 100 rows of empty cells, its field 10 cells wide.
    const QByteArray emptyField = "10\r\n" + (QByteArray(100, '0') + "\r\n").repeated(100);

    QTest::newRow("without --regel nothing is said") << "block.rle" << block << "" << stable << "";
    // The block dies out, which shows that the file's rule was used although nothing is said about
    // it.
    QTest::newRow("without --regel the file's rule goes unsaid")
        << "block.rle" << QByteArray("x = 2, y = 2, rule = B3/S\n2o$2o!\n") << "" << extinct << "";
    QTest::newRow("--regel for a file without a rule") << "block.rle" << block << "--regel B3/S" << extinct << fromOption;
    // The block stays, so B3/S from the option had no effect. The note has to say that, or the
    // user would take the result for one under the rule typed.
    QTest::newRow("the file's rule goes before --regel")
        << "block.rle" << conwayBlock << "--regel B3/S" << stable << fromFile;
    QTest::newRow("a plaintext file names no rule")
        << "block.cells" << QByteArray("!Name: Block\nOO\nOO\n") << "--regel B3/S" << extinct << fromOption;
    // Here the rule is named by a mark and not by a text such as "rule = ...". It counts as the
    // file's rule all the same and goes before the option.
    QTest::newRow("#N of Life 1.05 names Conway's rule")
        << "block.lif" << QByteArray("#Life 1.05\n#D Block\n#N\n#P\n**\n**\n") << "--regel B3/S" << stable
        << fromFile;
    // The start is already the end state, so nothing has to be calculated and both generations are
    // 0. The file has no rule of its own, so the option is used and the note says so.
    QTest::newRow("an empty field file: died out in generation 0")
        << "Kontinent.txt" << emptyField << "--regel B3/S"
        << "Ausgestorben in Generation 0, erkannt in Generation 0, 0 lebende Zellen" << fromOption;
}

void TestCommandLine::censusSaysWhichRuleItRanUnder()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QString, options);
    QFETCH(QString, firstLine);
    QFETCH(QString, err);

    QTemporaryDir folder;
    writeFile(folder.filePath(fileName), contents);
    const TaskOutput census = runTask(QStringLiteral("--objekte %1 %2").arg(folder.filePath(fileName), options));
    // The error output is compared before the status, so that a file refused by mistake shows its
    // message in the failure.
    QCOMPARE(census.err, err);
    QCOMPARE(census.status, 0);
    QCOMPARE(census.out.section(QLatin1Char('\n'), 0, 0), firstLine);
}

// The census's whole output, byte for byte, for fields in their end state
// from the start (an oscillator named in the phase of the generation its end
// state was recognised in) and one that dies out (a census of no objects).
void TestCommandLine::censusNamesTheObjectsWhereRecognised_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("out");

    // The start is centred: one column of 100 begins at 50, three rows at 49. Generation 2 shows
    // the blinker upright again, as at the start; taken one generation earlier it would lie flat,
    // from row 50 and column 49.
    QTest::newRow("upright blinker") << QByteArray("x = 1, y = 3\no$o$o!\n")
                                     << "Periodisch (Periode 2) seit Generation 0, erkannt in Generation 2, 3 lebende "
                                        "Zellen\n1 × Blinker\nBlinker: 3 Zellen ab Zeile 49, Spalte 50\n";
    // The box of 13 x 13 begins at row 44 and column 44, but the place given is that of the first
    // live cell in the top row, two columns further on: 46. The pulsar is listed under "sonstige"
    // as one object with all its 48 cells.
    QTest::newRow("pulsar, period 3")
        << QByteArray("x = 13, y = 13\n2b3o3b3o2$o4bobo4bo$o4bobo4bo$o4bobo4bo$2b3o3b3o2$2b3o3b3o$"
                      "o4bobo4bo$o4bobo4bo$o4bobo4bo2$2b3o3b3o!\n")
        << "Periodisch (Periode 3) seit Generation 0, erkannt in Generation 3, 48 lebende Zellen\n"
           "1 × sonstige (48 Zellen)\nsonstige: 48 Zellen ab Zeile 44, Spalte 46\n";
    // Each of the two cells has one neighbour and dies, and none is born. The list of objects is
    // then a line saying so, not an empty output.
    QTest::newRow("two cells die out") << QByteArray("x = 2, y = 1\n2o!\n")
                                       << "Ausgestorben in Generation 1, erkannt in Generation 1, 0 lebende Zellen\n"
                                          "keine Objekte\n";
}

void TestCommandLine::censusNamesTheObjectsWhereRecognised()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, out);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("feld.rle"));
    writeFile(file, contents);
    const TaskOutput census = runTask(QStringLiteral("--objekte ") + file);
    QCOMPARE(census.err, QString());
    QCOMPARE(census.status, 0);
    QCOMPARE(census.out, out);
}

// The progress goes to standard error only when it is a terminal: a line
// rewritten in place, ended with a newline. The output stays the same.
void TestCommandLine::showsProgressOnlyOnATerminal_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("err"); // a pattern for the whole error output

    // No fill is given, so the series has one and its four fields are the "4" in the expected
    // progress.
    const QString series = QStringLiteral("--versuchsreihe --groesse 20 --felder-je-wert 4 --seed 3 --threads 2");
    // The marker stands for the pattern file, whose path is known only once the test has made its
    // temporary folder.
    const QString census = QStringLiteral("--objekte %1 --grenze 50");
    // How many counts are shown on the way depends on timing, so they may be missing or repeat;
    // only the last, 4 of 4, is certain. Each begins with a carriage return and just the end has a
    // newline.
    QTest::newRow("series on a terminal")
        << series << true << "Startzahl: 3\\n(\\r[1-4] von 4 Feldern)*\\r4 von 4 Feldern\\n";
    QTest::newRow("series into a pipe") << series << false << "Startzahl: 3\\n";
    // At least one line of progress is required, even for a short run. The pattern allows only
    // minute 0, so the run has to end within its first minute.
    QTest::newRow("census on a terminal")
        << census << true << "(\\rRechnet seit 0:\\d\\d, höchstens bis Generation 50)+\\n";
    QTest::newRow("census into a pipe") << census << false << "";
}

void TestCommandLine::showsProgressOnlyOnATerminal()
{
    QFETCH(QString, options);
    QFETCH(bool, terminal);
    QFETCH(QString, err);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("r.rle"));
    writeFile(file, "x = 3, y = 3\nb2o$2o$bo!\n");
    // Only the census line has the marker. Calling arg() on the series line would change nothing
    // but print a warning from Qt.
    if (options.contains(QLatin1String("%1")))
        options = options.arg(file);
    const TaskOutput run = runTask(options, terminal);
    // Anchored at both ends, so the pattern must cover the error output completely. For the row
    // with an empty pattern this means that nothing at all may be written.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(err));
    // Carriage returns are made visible, as a terminal would otherwise write one part of the
    // failure text over another. The string is copied first because replace() works in place.
    QVERIFY2(whole.match(run.err).hasMatch(), qPrintable(QString(run.err).replace(QLatin1Char('\r'), "<CR>")));
    // Runs the same line again with the terminal switched the other way: showing progress must not
    // change the result. The check after it keeps two empty outputs from passing as equal.
    QCOMPARE(run.out, runTask(options, !terminal).out);
    QVERIFY(!run.out.isEmpty());
}

// Sets up a QCoreApplication, which initTestCase needs for the translations, and no window system,
// so the test also runs without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

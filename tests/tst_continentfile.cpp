#include "continentfiles.h"
#include "gridtext.h"
#include "io/continentfile.h"
#include "io/textlinereader.h"
#include "sim/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <grp.h>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

enum class Operation { Save, Load };
enum class Condition {
    ReadOnlyFile,
    ReadOnlyDirectory,
    UnreadableFile,
    DeletedWorkingDirectory,
    FileSizeLimit,
    TooManyOpenFiles,
    NameIsADirectory,
};
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Condition)

// Writing and reading "Kontinent.txt" in the working directory.
class TestContinentFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesTheStartValuesByteForByte();
    void savesRowsAndColumnsOneToHundredOnly();
    void roundTrip();
    void savingKeepsThePermissionsAndNoOtherFile();
    void loadsAcceptedFiles_data();
    void loadsAcceptedFiles();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void systemErrors_data();
    void systemErrors();

private:
    QStringList entries() const;

    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<WorkingDirectory> workingDirectory;
};

namespace {

// Every cell of the grid's storage, the ring and the rest included, with
// states 0..4 from the generator.
TCellGrid randomGrid(std::mt19937 &random)
{
    TCellGrid grid{};
    std::uniform_int_distribution<int> state(csEmpty, csMeltdown);
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c)
            grid.at(r, c) = std::uint8_t(state(random));
    }
    return grid;
}

QString errorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const CellwrightError &error) {
        return error.message();
    }
    return QString();
}

struct ChildOutcome
{
    bool prepared = false; // false: `message` says why the child could not be set up
    QString message;       // the error the operation gave, empty on success
};

// Runs `prepare` and then `operation` in a child process, so that limits and
// a change of user stay there.
ChildOutcome runInChild(const std::function<QString()> &prepare, const std::function<void()> &operation)
{
    int channel[2];
    if (::pipe(channel) != 0)
        qFatal("pipe: %s", strerror(errno));
    const pid_t child = ::fork();
    if (child < 0)
        qFatal("fork: %s", strerror(errno));
    if (child == 0) {
        ::close(channel[0]);
        const QString failure = prepare();
        const QString text = failure.isEmpty() ? errorOf(operation) : failure;
        const QByteArray bytes = text.toUtf8();
        const bool written = ::write(channel[1], bytes.constData(), std::size_t(bytes.size())) == bytes.size();
        ::_exit(!written ? 3 : failure.isEmpty() ? 0 : 2);
    }
    ::close(channel[1]);
    QByteArray bytes;
    char buffer[512];
    ssize_t count;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0)
        bytes.append(buffer, count);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 2)
        qFatal("the child process failed (status %d)", status);
    return {WEXITSTATUS(status) == 0, QString::fromUtf8(bytes)};
}

constexpr uid_t Nobody = 65534;

QString dropPrivileges()
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        return QStringLiteral("cannot leave the root account: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    return QString();
}

} // namespace

void TestContinentFile::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
    workingDirectory = std::make_unique<WorkingDirectory>(directory->path());
    QVERIFY(workingDirectory->entered());
}

void TestContinentFile::cleanup()
{
    workingDirectory.reset();
    directory.reset();
}

QStringList TestContinentFile::entries() const
{
    return QDir(directory->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void TestContinentFile::savesTheStartValuesByteForByte()
{
    saveContinent(QStringLiteral("50"), TCellGrid{});

    QByteArray expected("50\r\n");
    for (int r = 1; r <= 100; ++r)
        expected += QByteArray(100, '0') + "\r\n";
    QCOMPARE(continentFileIn(directory->path()).size(), 10204);
    QCOMPARE(continentFileIn(directory->path()), expected);
}

void TestContinentFile::savesRowsAndColumnsOneToHundredOnly()
{
    // Line 1 is the text as typed, not tested; the ring and the rest of the
    // storage around rows and columns 1..100 are not written.
    TCellGrid grid = patternGrid();
    for (int i = TCellGrid::First; i <= TCellGrid::Last; ++i) {
        for (const int edge : {-1, 0, 101, 102}) {
            grid.at(edge, i) = csMeltdown;
            grid.at(i, edge) = csTornado;
        }
    }
    saveContinent(QStringLiteral("5a"), grid);
    QCOMPARE(continentFileIn(directory->path()), patternFile("5a"));

    saveContinent(QStringLiteral("\u00e49"), grid);
    QCOMPARE(continentFileIn(directory->path()), patternFile("\xe4" "9"));
}

void TestContinentFile::roundTrip()
{
    std::mt19937 random(20240601);
    const TCellGrid saved = randomGrid(random);
    saveContinent(QStringLiteral("37"), saved);

    const TContinent loaded = loadContinent();
    QCOMPARE(loaded.cellsPerRow, 37);
    TCellGrid target = randomGrid(random);
    const TCellGrid before = target;
    loaded.copyTo(target);
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c) {
            const bool stored = r >= 1 && r <= 100 && c >= 1 && c <= 100;
            const std::uint8_t expected = stored ? saved.at(r, c) : before.at(r, c);
            if (target.at(r, c) != expected)
                QFAIL(qPrintable(QStringLiteral("cell %1, %2").arg(r).arg(c)));
        }
    }
}

void TestContinentFile::savingKeepsThePermissionsAndNoOtherFile()
{
    QVERIFY(writeContinentFileIn(directory->path(), "old"));
    const QString path = directory->filePath(QStringLiteral("Kontinent.txt"));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);

    saveContinent(QStringLiteral("50"), patternGrid());

    QCOMPARE(continentFileIn(directory->path()), patternFile("50"));
    QCOMPARE(entries(), QStringList{QStringLiteral("Kontinent.txt")});
    struct stat status;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
}

void TestContinentFile::loadsAcceptedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("cellsPerRow");

    const QList<QByteArray> lines = patternLines("50");
    QTest::newRow("start values") << patternFile("50") << 50;
    QTest::newRow("size with leading blanks") << patternFile("  25") << 25;
    QTest::newRow("hexadecimal size") << patternFile("$64") << 100;
    QTest::newRow("size 1") << patternFile("+1") << 1;
    QTest::newRow("CR alone as line end") << joinLines(lines, "\r") << 50;
    QTest::newRow("no line end after the last row") << joinLines(lines).chopped(2) << 50;
    QTest::newRow("Ctrl-Z after the last row") << joinLines(lines) + "\x1a" "junk" << 50;
    QTest::newRow("text after the last row") << joinLines(lines) + "9999\r\nabc\r\n" << 50;

    // Only 100 characters of a line count; the rest up to the CR is skipped,
    // LFs and letters included.
    QList<QByteArray> longLines = lines;
    longLines[0] = QByteArray(98, ' ') + "50abc";
    QTest::newRow("line 1 over 100 characters") << joinLines(longLines) << 50;
    longLines = lines;
    longLines[1] += "98765 x\n";
    longLines[100] += QByteArray(5000, '9');
    QTest::newRow("rows over 100 characters") << joinLines(longLines) << 50;
}

void TestContinentFile::loadsAcceptedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, cellsPerRow);

    QVERIFY(writeContinentFileIn(directory->path(), file));
    const TContinent loaded = loadContinent();
    QCOMPARE(loaded.cellsPerRow, cellsPerRow);
    TCellGrid grid{};
    loaded.copyTo(grid);
    QCOMPARE(gridText(grid, 1, 1, 100, 100), gridText(patternGrid(), 1, 1, 100, 100));
}

void TestContinentFile::refusesBadFiles_data()
{
    addBadContinentFileRows();
}

void TestContinentFile::refusesBadFiles()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    if (present)
        QVERIFY(writeContinentFileIn(directory->path(), file));
    QCOMPARE(errorOf([] { loadContinent(); }), message);
}

void TestContinentFile::systemErrors_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QString>("message");

    const QString refused = QStringLiteral("Dateizugriff verweigert");
    QTest::newRow("save over a read-only file") << Operation::Save << Condition::ReadOnlyFile << refused;
    QTest::newRow("save into a read-only directory") << Operation::Save << Condition::ReadOnlyDirectory << refused;
    QTest::newRow("load an unreadable file") << Operation::Load << Condition::UnreadableFile << refused;
    QTest::newRow("save into a deleted directory")
        << Operation::Save << Condition::DeletedWorkingDirectory << "Ungültiger Dateiname";
    QTest::newRow("load from a deleted directory")
        << Operation::Load << Condition::DeletedWorkingDirectory << "Ungültiger Dateiname";
    QTest::newRow("save beyond the file-size limit")
        << Operation::Save << Condition::FileSizeLimit << QStringLiteral("E/A-Fehler %1").arg(EFBIG);
    QTest::newRow("save with too many open files")
        << Operation::Save << Condition::TooManyOpenFiles << "Zu viele geöffnete Dateien";
    QTest::newRow("load with too many open files")
        << Operation::Load << Condition::TooManyOpenFiles << "Zu viele geöffnete Dateien";
    QTest::newRow("save over a directory")
        << Operation::Save << Condition::NameIsADirectory << QStringLiteral("E/A-Fehler %1").arg(EISDIR);
    QTest::newRow("load a directory")
        << Operation::Load << Condition::NameIsADirectory << QStringLiteral("E/A-Fehler %1").arg(EISDIR);
}

void TestContinentFile::systemErrors()
{
    QFETCH(Operation, operation);
    QFETCH(Condition, condition);
    QFETCH(QString, message);

    const QByteArray directoryPath = QFile::encodeName(directory->path());
    const QByteArray filePath = QFile::encodeName(directory->filePath(QStringLiteral("Kontinent.txt")));
    const QByteArray earlier = patternFile("25");
    if (condition == Condition::NameIsADirectory)
        QVERIFY(::mkdir(filePath.constData(), 0700) == 0);
    else
        QVERIFY(writeContinentFileIn(directory->path(), earlier));

    // Permission bits do not stop root: the child then runs as "nobody",
    // which owns the directory and the file.
    const bool permissions = condition == Condition::ReadOnlyFile || condition == Condition::ReadOnlyDirectory
        || condition == Condition::UnreadableFile;
    const bool leaveRoot = permissions && ::geteuid() == 0;
    if (leaveRoot) {
        QVERIFY(::chown(directoryPath.constData(), Nobody, Nobody) == 0);
        QVERIFY(::chown(filePath.constData(), Nobody, Nobody) == 0);
    }
    if (condition == Condition::ReadOnlyFile)
        QVERIFY(::chmod(filePath.constData(), 0444) == 0);
    if (condition == Condition::UnreadableFile)
        QVERIFY(::chmod(filePath.constData(), 0) == 0);
    const QStringList entriesBefore = entries();
    if (condition == Condition::ReadOnlyDirectory)
        QVERIFY(::chmod(directoryPath.constData(), 0555) == 0);

    const auto prepare = [&]() -> QString {
        if (leaveRoot) {
            const QString failure = dropPrivileges();
            if (!failure.isEmpty())
                return failure;
        }
        switch (condition) {
        case Condition::DeletedWorkingDirectory:
            if (::mkdir("gone", 0700) != 0 || ::chdir("gone") != 0 || ::rmdir("../gone") != 0)
                qFatal("cannot delete the working directory: %s", strerror(errno));
            break;
        case Condition::FileSizeLimit: {
            // The limit cuts the file short; the signal would end the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                qFatal("setrlimit: %s", strerror(errno));
            break;
        }
        case Condition::TooManyOpenFiles: {
            // The lowest free descriptor becomes the limit, so no file opens.
            const int lowestFree = ::dup(0);
            ::close(lowestFree);
            const rlimit limit{rlim_t(lowestFree), rlim_t(lowestFree)};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                qFatal("setrlimit: %s", strerror(errno));
            break;
        }
        default:
            break;
        }
        return QString();
    };
    const ChildOutcome outcome = runInChild(prepare, [operation] {
        if (operation == Operation::Save)
            saveContinent(QStringLiteral("50"), patternGrid());
        else
            loadContinent();
    });

    ::chmod(directoryPath.constData(), 0700);
    if (condition != Condition::NameIsADirectory)
        ::chmod(filePath.constData(), 0600);
    if (!outcome.prepared)
        QSKIP(qPrintable(QStringLiteral("permissions cannot be tested as root: %1").arg(outcome.message)));

    QCOMPARE(outcome.message, message);
    QCOMPARE(entries(), entriesBefore);
    if (condition != Condition::NameIsADirectory)
        QCOMPARE(continentFileIn(directory->path()), earlier);
}

QTEST_APPLESS_MAIN(TestContinentFile)
#include "tst_continentfile.moc"

/*
 * Checks saving and loading of the continent file, and the file-writing layer beneath it, against
 * real files in a temporary working directory. Each test starts in a fresh directory that init()
 * enters and cleanup() leaves and deletes, so plain relative names work in the tests. System
 * failures are produced in two ways: real ones through modes, owners, limits and mounts, partly in
 * a forked child whose error text returns over a pipe, and simulated ones by replacing entries of
 * a FileSystemCalls table. A test then compares the error message, the bytes on disk and often the
 * directory listing, since a failed save must keep the old file and leave no helper file behind.
 */
#include "continentfiles.h"
#include "gridtext.h"
#include "io/continentfile.h"
#include "io/safefile.h"
#include "io/systemerror.h"
#include "io/textlinereader.h"
#include "sim/field/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <functional>
#include <grp.h>
#include <memory>
#include <random>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

// Chooses which of saveContinent() and loadContinent() the child process of systemErrors() calls.
enum class Operation { Save, Load };
// What stands in the way of the operation in systemErrors(). File types, owners and modes are
// arranged by the parent before the fork. The deleted directory and the two resource limits belong
// to a process, so the child arranges those itself.
enum class Condition {
    ReadOnlyFile,
    // Unlike ReadOnlyFile this one does not switch to another user. Under root the kernel would
    // let the write through, so the expected refusal has to come from the save looking at the mode
    // itself.
    ReadOnlyFileAsOwner,
    FileOfAnotherUser,
    ReadOnlyDirectory,
    NewFileInReadOnlyDirectory,
    UnreadableFile,
    DeletedWorkingDirectory,
    FileSizeLimit,
    TooManyOpenFiles,
    NameIsADirectory,
    NameIsAPipe,
    NameIsADevice,
    LinkToDevZero,
    HugeFile,
};
// QFETCH takes its values out of QVariant, which needs the enums known as metatypes.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Condition)

// Writing and reading "Kontinent.txt" in the working directory.
class TestContinentFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and, for those with data,
    // around every single row, so rows cannot see each other's files.
    void init();
    void cleanup();

    void savesTheStartValuesByteForByte();
    void savesRowsAndColumnsOneToHundredOnly();
    void roundTrip();
    void savingKeepsThePermissionsAndNoOtherFile();
    // Qt Test pairs a slot with the one of the same name plus "_data": that one fills the table,
    // then the test runs once per row. Renaming one of the two alone breaks the pair.
    void loadsAcceptedFiles_data();
    void loadsAcceptedFiles();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void systemErrors_data();
    void systemErrors();
    void refusesTextsThatWouldNotLoad_data();
    void refusesTextsThatWouldNotLoad();
    void savesThroughLinksToTheTarget();
    void savesThroughARelativeLinkInAnotherFolder();
    void readsUpToTheSizeLimit_data();
    void readsUpToTheSizeLimit();
    void inPlaceSaveCutsALongerOldFile();
    void inPlaceSaveOnAFullDiskKeepsTheOldFile_data();
    void inPlaceSaveOnAFullDiskKeepsTheOldFile();
    void interruptedAndLeftOverDoNotStopASave_data();
    void interruptedAndLeftOverDoNotStopASave();
    void savesAPairAsOne_data();
    void savesAPairAsOne();
    void replacedFileKeepsItsModeUnderTheUmask();
    void modeIsThePermissionBitsOnly();
    void killedSaveIsReplacedByTheNext();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void syncsBeforeAndAfterTheRename();
    void systemErrorMessages_data();
    void systemErrorMessages();

private:
    QStringList entries() const;

    // Declared before workingDirectory so that, even without cleanup(), the members are destroyed
    // in the needed order: first the object that entered the directory, then the directory.
    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<WorkingDirectory> workingDirectory;
};

namespace {

// Every cell of the grid's storage, the ring and the rest included, with
// states 0..4 from the generator.
TCellGrid randomGrid(std::mt19937 &random)
{
    TCellGrid grid{};
    // Both bounds of uniform_int_distribution are inclusive, so csMeltdown itself can occur.
    std::uniform_int_distribution<int> state(csEmpty, csMeltdown);
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c)
            grid.at(r, c) = std::uint8_t(state(random));
    }
    return grid;
}

// The calls of the system, except that the directory takes no new file, as
// a folder the user may not write into: the save must write in place.
FileSystemCalls refusingNewFiles()
{
    // A copy of the table: replacing open here leaves the shared system() table and the other
    // entries as they are.
    FileSystemCalls calls = FileSystemCalls::system();
    calls.open = [](const char *path, int flags, mode_t mode) {
        // Only an open that may create a file fails. Opening the existing file for reading or
        // writing still reaches the system, which is what leaves the way in place open.
        if (flags & O_CREAT) {
            errno = EACCES;
            return -1;
        }
        // The mode is passed on unchanged; the system reads it only when a file may be created.
        return FileSystemCalls::system().open(path, flags, mode);
    };
    return calls;
}

// Turns the outcome of an operation into one comparable string: the message of a CellwrightError,
// or an empty string when nothing was thrown. A test expecting success therefore compares with
// QString(). Exceptions of other types are not caught and pass through.
QString errorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const CellwrightError &error) {
        return error.message();
    }
    return QString();
}

// What runInChild() learned from the child's exit status and from the pipe. Read `prepared` first,
// as it decides what `message` means.
struct ChildOutcome
{
    bool prepared = false; // false: `message` says why the child could not be set up
    QString message;       // the error the operation gave, empty on success
};

// Runs `prepare` and then `operation` in a child process, so that limits and
// a change of user stay there.
ChildOutcome runInChild(const std::function<QString()> &prepare, const std::function<void()> &operation)
{
    // The child sends its text through this pipe and tells by its exit status what the text is: 0
    // for the result of the operation, 2 for a failed preparation, 3 when the text could not be
    // written completely.
    int channel[2];
    if (::pipe(channel) != 0)
        qFatal("pipe: %s", strerror(errno));
    const pid_t child = ::fork();
    if (child < 0)
        qFatal("fork: %s", strerror(errno));
    if (child == 0) {
        ::close(channel[0]);
        // A failed preparation keeps the operation from running, as it would otherwise run under
        // the wrong conditions and report a misleading result.
        const QString failure = prepare();
        const QString text = failure.isEmpty() ? errorOf(operation) : failure;
        // The messages contain umlauts, so both ends agree on UTF-8; the parent decodes with
        // fromUtf8().
        const QByteArray bytes = text.toUtf8();
        // A short write counts as failure, so the parent never compares half a message. The child
        // then leaves with _exit, which skips exit handlers and does not flush stdio buffers
        // copied from the parent, so test output does not appear twice.
        const bool written = ::write(channel[1], bytes.constData(), std::size_t(bytes.size())) == bytes.size();
        ::_exit(!written ? 3 : failure.isEmpty() ? 0 : 2);
    }
    ::close(channel[1]);
    // The parent has to close its own copy of the write end before reading: read() reports the end
    // of the data only once no process holds that end open.
    QByteArray bytes;
    char buffer[512];
    ssize_t count;
    // A message longer than the buffer arrives in several pieces. The loop ends at 0, when the
    // child has closed its end by exiting.
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0)
        bytes.append(buffer, count);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal, such as the abort of a qFatal in `prepare`, or one with status 3
    // has no usable result, so the whole run stops instead of one row failing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 2)
        qFatal("the child process failed (status %d)", status);
    return {WEXITSTATUS(status) == 0, QString::fromUtf8(bytes)};
}

// Number of the unprivileged account, used as user id and as group id alike.
constexpr uid_t Nobody = 65534;

// Gives up root for good in the calling process and returns an empty string on success. The order
// matters: the supplementary groups and the group id go first, because after setuid the process no
// longer has the right to change them. Call it in a child only, as the test process could not
// return to root.
QString dropPrivileges()
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        return QStringLiteral("cannot leave the root account: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    return QString();
}

} // namespace

// A directory that cannot be made or entered fails here, before a test could write "Kontinent.txt"
// into whatever directory the suite was started from.
void TestContinentFile::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
    workingDirectory = std::make_unique<WorkingDirectory>(directory->path());
    QVERIFY(workingDirectory->entered());
}

void TestContinentFile::cleanup()
{
    // The working-directory object goes first, while the temporary directory still exists; only
    // then is the directory deleted.
    workingDirectory.reset();
    directory.reset();
}

// Lists all that lies in the test directory, sorted by name without regard to case. Hidden entries
// are included because the save's helper file ".Kontinent.txt.neu" starts with a dot, and System
// because Qt counts pipes, devices and links without a target as such.
QStringList TestContinentFile::entries() const
{
    return QDir(directory->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Pins the format down to the byte for an empty grid: the text line, then 100 rows of 100 digits,
// each line ending in CR LF. That gives 4 bytes for "50\r\n" and 100 * 102 for the rows, 10204
// together.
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
    // Line 1 is the text as typed; the ring and the rest of the storage
    // around rows and columns 1..100 are not written.
    TCellGrid grid = patternGrid();
    for (int i = TCellGrid::First; i <= TCellGrid::Last; ++i) {
        // Two lines of cells on each side of the stored square, -1 and 0 before it, 101 and 102
        // after it. A save whose bounds were off by one would pick up these states and no longer
        // match patternFile().
        for (const int edge : {-1, 0, 101, 102}) {
            grid.at(edge, i) = csMeltdown;
            grid.at(i, edge) = csTornado;
        }
    }
    saveContinent(QStringLiteral(" 7"), grid);
    QCOMPARE(continentFileIn(directory->path()), patternFile(" 7"));

    // "$1A" is 26 in hexadecimal, yet the file must hold the three characters as given, not a
    // converted number.
    saveContinent(QStringLiteral("$1A"), grid);
    QCOMPARE(continentFileIn(directory->path()), patternFile("$1A"));
}

// Saves a random grid, loads it and copies it over a second, different random grid. The second
// grid shows two things at once: cells 1..100 must come from the file, and the cells around them
// must survive copyTo().
void TestContinentFile::roundTrip()
{
    // The constant seed makes a failure repeatable with the same grids.
    std::mt19937 random(20240601);
    const TCellGrid saved = randomGrid(random);
    saveContinent(QStringLiteral("37"), saved);

    const TContinent loaded = loadContinent();
    QCOMPARE(loaded.cellsPerRow, 37);
    TCellGrid target = randomGrid(random);
    // Taken before copyTo() changes the target, as the expected value for cells outside the stored
    // square. Cell 0, 5 is expected from here, cell 1, 1 from `saved`.
    const TCellGrid before = target;
    loaded.copyTo(target);
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c) {
            const bool stored = r >= 1 && r <= 100 && c >= 1 && c <= 100;
            const std::uint8_t expected = stored ? saved.at(r, c) : before.at(r, c);
            // One failure message naming the cell replaces a QCOMPARE per cell.
            if (target.at(r, c) != expected)
                QFAIL(qPrintable(QStringLiteral("cell %1, %2").arg(r).arg(c)));
        }
    }
}

// An old file with mode 0640 is replaced. The new file must have the same mode, and the listing
// must show that no helper file remained.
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
    // The mask 07777 cuts the file type out of st_mode and leaves permissions plus the set-id and
    // sticky bits.
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
}

// Variations a load must accept. The rows differ in the size text, the line ends or what follows
// the data, while the grid stays that of patternGrid(), so one comparison serves all of them.
void TestContinentFile::loadsAcceptedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("cellsPerRow");

    const QList<QByteArray> lines = patternLines("50");
    QTest::newRow("start values") << patternFile("50") << 50;
    QTest::newRow("size with leading blanks") << patternFile("  25") << 25;
    // "$" marks hexadecimal: 6 * 16 + 4 = 100, the largest size allowed.
    QTest::newRow("hexadecimal size") << patternFile("$64") << 100;
    QTest::newRow("size 1") << patternFile("+1") << 1;
    QTest::newRow("CR alone as line end") << joinLines(lines, "\r") << 50;
    QTest::newRow("LF alone as line end") << joinLines(lines, "\n") << 50;
    QList<QByteArray> mixed = lines;
    for (qsizetype i = 0; i < mixed.size(); ++i)
        mixed[i] += i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n";
    QTest::newRow("mixed line ends") << mixed.join() << 50;
    // chopped(2) takes off the final CR LF, so the last row is ended by the end of the file alone.
    QTest::newRow("no line end after the last row") << joinLines(lines).chopped(2) << 50;
    // The bytes after Ctrl-Z (0x1A) are no valid row, so they must have no influence.
    QTest::newRow("Ctrl-Z after the last row") << joinLines(lines) + "\x1a" "junk" << 50;
    QTest::newRow("text after the last row") << joinLines(lines) + "9999\r\nabc\r\n" << 50;

    // Only 100 characters of a line count; the rest up to the line end is
    // skipped, tabs and letters included.
    QList<QByteArray> longLines = lines;
    // 98 blanks and "50" make exactly 100 characters; "abc" begins at the 101st. Were one
    // character more read, the text would no longer be a number.
    longLines[0] = QByteArray(98, ' ') + "50abc";
    QTest::newRow("line 1 over 100 characters") << joinLines(longLines) << 50;
    longLines = lines;
    // Index 0 is the size line, so index 1 is the first row and index 100 the last. Both already
    // have their 100 digits, and the additions lie beyond them.
    longLines[1] += "98765 x\t";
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
    // The grid starts out empty, so cells the load failed to deliver show up as differences from
    // the pattern.
    TCellGrid grid{};
    loaded.copyTo(grid);
    QCOMPARE(gridText(grid, 1, 1, 100, 100), gridText(patternGrid(), 1, 1, 100, 100));
}

void TestContinentFile::refusesBadFiles_data()
{
    addBadContinentFileRows();
}

// Each row names a file content, or no file at all, and the exact message for it. A bad file that
// loads without complaint gives an empty string from errorOf() and fails the comparison.
void TestContinentFile::refusesBadFiles()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    // Without a file the directory stays empty, which tests the message for a missing one.
    if (present)
        QVERIFY(writeContinentFileIn(directory->path(), file));
    QCOMPARE(errorOf([] { loadContinent(); }), message);
}

// One row per operation and obstacle. The expected text is what the user would see, and `saved`
// tells whether the regular file afterwards holds the new contents or still the old ones.
void TestContinentFile::systemErrors_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QString>("message"); // empty: the operation succeeds
    QTest::addColumn<bool>("saved");      // the file holds the new contents afterwards

    const QString refused = QStringLiteral("Dateizugriff verweigert");
    const QString notRegular = QStringLiteral("Kontinent.txt ist keine normale Datei");
    QTest::newRow("save over a read-only file") << Operation::Save << Condition::ReadOnlyFile << refused << false;
    QTest::newRow("save over a read-only file, even as its owner root")
        << Operation::Save << Condition::ReadOnlyFileAsOwner << refused << false;
    // Here the directory would allow the file to be replaced by a rename, since its owner may do
    // that whatever the file's mode. The refusal therefore depends on the save asking whether the
    // file itself may be written.
    QTest::newRow("save over another user's file in one's own directory")
        << Operation::Save << Condition::FileOfAnotherUser << refused << false;
    // The counterpart: no new file can be made beside the old one, but the old one is writable, so
    // the save succeeds by writing over it.
    QTest::newRow("save a writable file in a read-only directory, in place")
        << Operation::Save << Condition::ReadOnlyDirectory << QString() << true;
    QTest::newRow("save a new file into a read-only directory")
        << Operation::Save << Condition::NewFileInReadOnlyDirectory << refused << false;
    QTest::newRow("load an unreadable file") << Operation::Load << Condition::UnreadableFile << refused << false;
    QTest::newRow("save into a deleted directory")
        << Operation::Save << Condition::DeletedWorkingDirectory << "Ordner nicht gefunden" << false;
    QTest::newRow("load from a deleted directory")
        << Operation::Load << Condition::DeletedWorkingDirectory << "Ordner nicht gefunden" << false;
    QTest::newRow("save beyond the file-size limit")
        << Operation::Save << Condition::FileSizeLimit << QStringLiteral("E/A-Fehler %1").arg(EFBIG) << false;
    QTest::newRow("save with too many open files")
        << Operation::Save << Condition::TooManyOpenFiles << "Zu viele geöffnete Dateien" << false;
    QTest::newRow("load with too many open files")
        << Operation::Load << Condition::TooManyOpenFiles << "Zu viele geöffnete Dateien" << false;
    // Names that are no regular file must be refused for both directions with the same message, so
    // the rows are made in pairs.
    for (const Operation operation : {Operation::Save, Operation::Load}) {
        const char *const verb = operation == Operation::Save ? "save" : "load";
        QTest::addRow("%s a directory", verb) << operation << Condition::NameIsADirectory << notRegular << false;
        QTest::addRow("%s a pipe", verb) << operation << Condition::NameIsAPipe << notRegular << false;
        QTest::addRow("%s a device", verb) << operation << Condition::NameIsADevice << notRegular << false;
        QTest::addRow("%s a link to /dev/zero", verb)
            << operation << Condition::LinkToDevZero << notRegular << false;
    }
    QTest::newRow("load a file of 50 MB") << Operation::Load << Condition::HugeFile
                                         << "Kontinent.txt ist zu groß: Erlaubt sind höchstens 1 MiB" << false;
}

// Sets up the condition, runs the operation in a child and checks that only the allowed change
// took place. The parent prepares in a set order: make the file, record its state, change owners,
// take permissions away. After the child ends it restores the permissions before any check can
// leave the function.
void TestContinentFile::systemErrors()
{
    QFETCH(Operation, operation);
    QFETCH(Condition, condition);
    QFETCH(QString, message);
    QFETCH(bool, saved);

    const QByteArray directoryPath = QFile::encodeName(directory->path());
    const QByteArray filePath = QFile::encodeName(directory->filePath(QStringLiteral("Kontinent.txt")));
    // A complete, valid file with another size, so old and new contents can be told apart.
    const QByteArray earlier = patternFile("25");
    switch (condition) {
    case Condition::NameIsADirectory:
        QVERIFY(::mkdir(filePath.constData(), 0700) == 0);
        break;
    case Condition::NameIsAPipe:
        // No one opens the other end of this pipe, so an ordinary blocking open of it would wait
        // forever.
        QVERIFY(::mkfifo(filePath.constData(), 0600) == 0);
        break;
    case Condition::NameIsADevice:
        // Making a device node needs privileges, so the row is skipped where they are missing.
        if (::mknod(filePath.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no device can be made here");
        break;
    case Condition::LinkToDevZero:
        QVERIFY(::symlink("/dev/zero", filePath.constData()) == 0);
        break;
    case Condition::HugeFile:
        QVERIFY(writeContinentFileIn(directory->path(), earlier));
        // truncate lengthens the file with a hole that reads as zero bytes, so no 50 MB have to be
        // written.
        QVERIFY(::truncate(filePath.constData(), 50 * 1000 * 1000) == 0);
        break;
    case Condition::NewFileInReadOnlyDirectory:
        break;
    // The remaining conditions start from a normal earlier file, the ones created inside the child
    // included.
    default:
        QVERIFY(writeContinentFileIn(directory->path(), earlier));
    }
    // Zeroed so that st_mode names no file type when lstat finds nothing; the S_ISREG and S_ISLNK
    // tests below then come out false.
    struct stat before{};
    // lstat looks at the name itself. stat would follow the link to /dev/zero and describe the
    // device instead.
    const bool existed = ::lstat(filePath.constData(), &before) == 0;
    // Only a regular file is read here: reading the pipe could block and /dev/zero has no end.
    const QByteArray bytesBefore = S_ISREG(before.st_mode) ? continentFileIn(directory->path()) : QByteArray();

    // Permission bits do not stop root: the child then runs as "nobody",
    // which owns the directory and, unless it is another user's, the file.
    const bool readOnlyDirectory =
        condition == Condition::ReadOnlyDirectory || condition == Condition::NewFileInReadOnlyDirectory;
    const bool asNobody = condition == Condition::ReadOnlyFile || readOnlyDirectory
        || condition == Condition::UnreadableFile || condition == Condition::FileOfAnotherUser;
    // A suite started by an ordinary user already meets the permission checks and stays as it is.
    const bool leaveRoot = asNobody && ::geteuid() == 0;
    if (condition == Condition::FileOfAnotherUser && !leaveRoot)
        QSKIP("another user's file needs root to be made");
    if (leaveRoot) {
        // The child must own the directory to be able to make and rename files in it; otherwise
        // each of these rows would be refused for the directory and not for the condition under
        // test.
        QVERIFY(::chown(directoryPath.constData(), Nobody, Nobody) == 0);
        // For FileOfAnotherUser the file stays with root, which is the whole point of that
        // condition.
        if (existed && condition != Condition::FileOfAnotherUser)
            QVERIFY(::chown(filePath.constData(), Nobody, Nobody) == 0);
    }
    if (condition == Condition::ReadOnlyFile || condition == Condition::ReadOnlyFileAsOwner)
        QVERIFY(::chmod(filePath.constData(), 0444) == 0);
    if (condition == Condition::UnreadableFile)
        QVERIFY(::chmod(filePath.constData(), 0) == 0);
    // Recorded after the file is in place, for the later check that the operation added and
    // removed nothing.
    const QStringList entriesBefore = entries();
    // 0555 still allows listing and entering, but no entry can be created, renamed or removed.
    if (readOnlyDirectory)
        QVERIFY(::chmod(directoryPath.constData(), 0555) == 0);

    // Runs in the child after the fork, so what it changes ends with that process. A failed change
    // of user is returned as text and leads to a skip; the other failures are fatal.
    const auto prepare = [&]() -> QString {
        if (leaveRoot) {
            const QString failure = dropPrivileges();
            if (!failure.isEmpty())
                return failure;
        }
        switch (condition) {
        case Condition::DeletedWorkingDirectory:
            // The child enters "gone" and removes it from under itself by way of the parent
            // directory. The test process keeps its own working directory, and its listing is the
            // same as before because "gone" no longer exists.
            if (::mkdir("gone", 0700) != 0 || ::chdir("gone") != 0 || ::rmdir("../gone") != 0)
                qFatal("cannot delete the working directory: %s", strerror(errno));
            break;
        case Condition::FileSizeLimit: {
            // The limit cuts the file short; the signal would end the process.
            std::signal(SIGXFSZ, SIG_IGN);
            // Less than the 10204 bytes of the new contents, so the save has already begun writing
            // when it gets EFBIG.
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                qFatal("setrlimit: %s", strerror(errno));
            break;
        }
        case Condition::TooManyOpenFiles: {
            // The lowest free descriptor becomes the limit, so no file opens.
            const int lowestFree = ::dup(0);
            ::close(lowestFree);
            // RLIMIT_NOFILE is one more than the highest descriptor allowed. With 0 to 5 open, dup
            // gives 6, and a limit of 6 permits no new one. Descriptors already open keep working,
            // the pipe for the message among them.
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
    // A child also keeps a hanging read of a device or pipe from stopping
    // the whole suite: ctest's time-out ends it.
    const ChildOutcome outcome = runInChild(prepare, [operation] {
        // saveContinent and loadContinent take no path: both use "Kontinent.txt" in the working
        // directory, which the child inherited or changed in `prepare`.
        if (operation == Operation::Save)
            saveContinent(QStringLiteral("50"), patternGrid());
        else
            loadContinent();
    });

    ::chmod(directoryPath.constData(), 0700);
    // Rights return first, so that the file can be read back and the directory deleted even if a
    // check below fails. The test for a regular file matters: chmod follows links and would change
    // /dev/zero itself when run as root.
    if (S_ISREG(before.st_mode))
        ::chmod(filePath.constData(), 0600);
    // The message is then the reason from dropPrivileges(), not a result to compare.
    if (!outcome.prepared)
        QSKIP(qPrintable(QStringLiteral("permissions cannot be tested as root: %1").arg(outcome.message)));

    QCOMPARE(outcome.message, message);
    // Catches a helper file left behind by a failed save, and a new file made in spite of the
    // refusal.
    QCOMPARE(entries(), entriesBefore);
    // Without an earlier file there is nothing further to compare; the listing has already shown
    // that none was made.
    if (!existed)
        return;
    struct stat after;
    QVERIFY(::lstat(filePath.constData(), &after) == 0);
    // Type and device number must be unchanged: a save by rename could otherwise put a regular
    // file in place of the pipe, device or link and seem to succeed.
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    QCOMPARE(after.st_rdev, before.st_rdev);
    // Load rows have `saved` false, so for them too the file must equal its earlier bytes.
    if (S_ISREG(before.st_mode))
        QCOMPARE(continentFileIn(directory->path()), saved ? patternFile("50") : bytesBefore);
    if (S_ISLNK(before.st_mode))
        QCOMPARE(QFile::symLinkTarget(QFile::decodeName(filePath)), QStringLiteral("/dev/zero"));
}

// Texts a later load would reject. The save has to give that same reason at once, so that it
// cannot produce a file the program will not read back.
void TestContinentFile::refusesTextsThatWouldNotLoad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // what "Kontinent laden" would say

    const auto notAnInteger = [](const QString &text) {
        return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text);
    };
    QTest::newRow("5a") << "5a" << notAnInteger("5a");
    QTest::newRow("1e2") << "1e2" << notAnInteger("1e2");
    QTest::newRow("trailing blank") << "7 " << notAnInteger("7 ");
    QTest::newRow("empty") << "" << notAnInteger("");
    QTest::newRow("umlaut") << "\u00e49" << notAnInteger("\u00e49");
    QTest::newRow("CR") << "5\r" << notAnInteger("5\r");
    QTest::newRow("LF") << "\n5" << notAnInteger("\n5");
    QTest::newRow("Ctrl-Z") << "\x1a" << notAnInteger("\x1a");
    // Built from a QChar because a string literal would be taken to end at the NUL, leaving the
    // same text as the row "empty".
    QTest::newRow("NUL") << QString(QChar(0)) << notAnInteger(QString(QChar(0)));
    QTest::newRow("tab") << "5\t" << notAnInteger("5\t");
    QTest::newRow("euro sign") << "5\u20ac" << notAnInteger("5\u20ac");
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << notAnInteger(QStringLiteral("\U0001F600"));
    // 0 and 101 lie just outside the range on either side. They and -5 are valid integers, so they
    // get the message about the range.
    QTest::newRow("0") << "0" << "Die Feldgröße 0 liegt nicht zwischen 1 und 100";
    QTest::newRow("101") << "101" << "Die Feldgröße 101 liegt nicht zwischen 1 und 100";
    QTest::newRow("-5") << "-5" << "Die Feldgröße -5 liegt nicht zwischen 1 und 100";
}

void TestContinentFile::refusesTextsThatWouldNotLoad()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);

    // The old content need not be a valid continent file: it only has to be still there, which
    // shows that the text is checked before the file is touched.
    QVERIFY(writeContinentFileIn(directory->path(), "earlier"));
    QCOMPARE(errorOf([&] { saveContinent(text, patternGrid()); }),
             QStringLiteral("„Kästchen pro Reihe“ lässt sich nicht in Kontinent.txt speichern: %1").arg(reason));
    QCOMPARE(continentFileIn(directory->path()), QByteArray("earlier"));
    QCOMPARE(entries(), QStringList{QStringLiteral("Kontinent.txt")});
}

void TestContinentFile::savesThroughLinksToTheTarget()
{
    // Kontinent.txt -> link.txt -> data/target.txt: the target is replaced,
    // both links stay links, and nothing else is left anywhere.
    QDir(directory->path()).mkdir(QStringLiteral("data"));
    const QString target = directory->filePath(QStringLiteral("data/target.txt"));
    QFile targetFile(target);
    QVERIFY(targetFile.open(QIODevice::WriteOnly) && targetFile.write("old") == 3);
    targetFile.close();
    // A mode that a newly made file would hardly get by default, so finding it again means it was
    // taken over from the target.
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0604) == 0);
    QVERIFY(::symlink("data/target.txt", "link.txt") == 0);
    QVERIFY(::symlink("link.txt", "Kontinent.txt") == 0);

    saveContinent(QStringLiteral("50"), patternGrid());

    QCOMPARE(QFileInfo(QStringLiteral("Kontinent.txt")).isSymLink(), true);
    // symLinkTarget() gives an absolute path although the link was made with a relative one, hence
    // the comparison with the full path.
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("link.txt")), target);
    QVERIFY(targetFile.open(QIODevice::ReadOnly));
    QCOMPARE(targetFile.readAll(), patternFile("50"));
    // Reading by the usual name goes through both links and must reach the same bytes as the
    // target.
    QCOMPARE(continentFileIn(directory->path()), patternFile("50"));
    struct stat status;
    QVERIFY(::stat(QFile::encodeName(target).constData(), &status) == 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0604));
    QCOMPARE(entries(), QStringList({"data", "Kontinent.txt", "link.txt"}));
    // A helper file made beside the target would lie in "data", where entries() does not look.
    QCOMPARE(QDir(directory->filePath(QStringLiteral("data"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("target.txt")});

    // A link that names no file yet: the save makes that file.
    QVERIFY(::unlink("Kontinent.txt") == 0);
    // A relative link is resolved from the folder it lies in, here the working directory, so the
    // new file belongs in "data".
    QVERIFY(::symlink("data/new.txt", "Kontinent.txt") == 0);
    saveContinent(QStringLiteral("7"), patternGrid());
    QCOMPARE(QFileInfo(QStringLiteral("Kontinent.txt")).isSymLink(), true);
    QFile made(directory->filePath(QStringLiteral("data/new.txt")));
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(made.readAll(), patternFile("7"));

    // A loop of links is refused.
    QVERIFY(::unlink("Kontinent.txt") == 0);
    // The link names itself, so following it never arrives at a file; the save must give up with a
    // message instead of going round.
    QVERIFY(::symlink("Kontinent.txt", "Kontinent.txt") == 0);
    QCOMPARE(errorOf([] { saveContinent(QStringLiteral("50"), patternGrid()); }),
             QStringLiteral("Kontinent.txt ist eine Kette symbolischer Verknüpfungen ohne Ende"));
}

// Taken from "links", "../data/target.rle" leads to the "data" folder of the test directory. Taken
// from the working directory it would lead outside the test directory altogether.
void TestContinentFile::savesThroughARelativeLinkInAnotherFolder()
{
    // links/muster.rle -> ../data/target.rle names a file beside "links",
    // not one beside the working directory.
    QDir here(directory->path());
    QVERIFY(here.mkdir(QStringLiteral("links")) && here.mkdir(QStringLiteral("data")));
    QVERIFY(::symlink("../data/target.rle", "links/muster.rle") == 0);
    // The helper writes under the name "Kontinent.txt" only, so the file is renamed to the link's
    // target afterwards.
    QVERIFY(writeContinentFileIn(directory->filePath(QStringLiteral("data")), "old"));
    QVERIFY(QFile::rename(directory->filePath(QStringLiteral("data/Kontinent.txt")),
                          directory->filePath(QStringLiteral("data/target.rle"))));

    QCOMPARE(errorOf([] { writeFileAtomically(QStringLiteral("links/muster.rle"), "new contents"); }), QString());

    QCOMPARE(QFileInfo(QStringLiteral("links/muster.rle")).isSymLink(), true);
    QFile target(directory->filePath(QStringLiteral("data/target.rle")));
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("new contents"));
    QCOMPARE(entries(), QStringList({"data", "links"}));
    // The folder of the link must hold the link and nothing else, neither a helper file nor a copy
    // of the target.
    QCOMPARE(QDir(directory->filePath(QStringLiteral("links"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("muster.rle")});
}

void TestContinentFile::readsUpToTheSizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message"); // empty: read whole

    // The limit itself is still accepted and the next byte is refused, which settles on which side
    // the comparison is strict.
    QTest::newRow("exactly 1 MiB") << MaxSmallFileBytes << QString();
    QTest::newRow("one byte more") << MaxSmallFileBytes + 1
                                   << QStringLiteral("Kontinent.txt ist zu groß: Erlaubt sind höchstens 1 MiB");
}

void TestContinentFile::readsUpToTheSizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(QString, message);

    QByteArray bytes(qsizetype(size), '0');
    // Distinct first and last bytes reveal a result that lost its beginning or its end.
    bytes[0] = '7';
    bytes[bytes.size() - 1] = '9';
    QVERIFY(writeContinentFileIn(directory->path(), bytes));
    QByteArray read;
    QCOMPARE(errorOf([&] { read = readSmallRegularFile(QStringLiteral("Kontinent.txt")); }), message);
    // When the read throws, the assignment to `read` never happens and it stays empty; no partial
    // content may come out.
    QCOMPARE(read, message.isEmpty() ? bytes : QByteArray());
}

void TestContinentFile::inPlaceSaveCutsALongerOldFile()
{
    // The directory takes no new file, so the old file is written over; what
    // it held beyond the new contents must go.
    QVERIFY(writeContinentFileIn(directory->path(), patternFile("50")));
    const FileSystemCalls calls = refusingNewFiles();
    // 9 bytes over an old file of several thousand. Without cutting the file to its new length the
    // tail of the old rows would follow them.
    const QByteArray shorter("7\r\n0123\r\n");
    writeFileAtomically(QStringLiteral("Kontinent.txt"), shorter, calls);
    QCOMPARE(continentFileIn(directory->path()), shorter);
    QCOMPARE(entries(), QStringList{QStringLiteral("Kontinent.txt")});
}

void TestContinentFile::inPlaceSaveOnAFullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("reservationError"); // 0: a real small tmpfs, filled up
    QTest::addColumn<QString>("message");

    const QString full = QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger für Kontinent.txt");
    QTest::newRow("tmpfs of 16 KiB, nearly full") << 0 << full;
    QTest::newRow("no room on the disk") << ENOSPC << full;
    QTest::newRow("over the quota") << EDQUOT << full;
    // Where space cannot be reserved, the save must refuse rather than start overwriting the only
    // copy and perhaps stop halfway.
    QTest::newRow("no room can be taken in advance")
        << EOPNOTSUPP
        << QStringLiteral("Der Ordner von Kontinent.txt nimmt keine neue Datei an, und auf seinem Datenträger lässt "
                          "sich kein Platz für die neue Fassung vorab belegen");
}

// When the folder takes no new file, the old one is the only copy. The test demands that room for
// the whole new version is reserved before the first byte is written, so a failure at that point
// has changed nothing.
void TestContinentFile::inPlaceSaveOnAFullDiskKeepsTheOldFile()
{
    QFETCH(int, reservationError);
    QFETCH(QString, message);

    const QString small = directory->filePath(QStringLiteral("small"));
    QVERIFY(QDir(directory->path()).mkdir(QStringLiteral("small")));
    const QByteArray smallPath = QFile::encodeName(small);
    const bool realDisk = reservationError == 0;
    // Mounting needs privileges; without them the row is skipped. The rows with a simulated error
    // use "small" as an ordinary folder.
    if (realDisk && ::mount("cellwright", smallPath.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
    // Declared before inSmall and so run after it, since locals are destroyed in reverse order.
    // MNT_DETACH also releases a file system that is still in use.
    const auto unmount = qScopeGuard([&] {
        if (realDisk)
            ::umount2(smallPath.constData(), MNT_DETACH);
    });
    WorkingDirectory inSmall(small);
    QVERIFY(inSmall.entered());

    // A short old file, and a longer new one that a nearly full disk has no
    // room for: writing it in place would leave its first pages over the
    // old file.
    const QByteArray earlier("7\r\n0123\r\n");
    QVERIFY(writeContinentFileIn(small, earlier));
    const QByteArray longer = patternFile("50");
    // The calculation below holds only if the new contents need more than two pages of 4 KiB.
    QVERIFY(longer.size() > 8192);
    // 16 KiB are four pages. The old file takes one and the filler two, leaving one free. The new
    // contents of 10204 bytes need three pages, two more than the old file has.
    if (realDisk) {
        QFile filler(QDir(small).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        QVERIFY(filler.write(QByteArray(8192, 'x')) == 8192);
    }

    int writes = 0;
    FileSystemCalls calls = refusingNewFiles();
    // Counts the attempts and still passes them on, so the count at the end speaks for the real
    // course of the save.
    calls.write = [&writes](int descriptor, const void *bytes, size_t count) {
        ++writes;
        return FileSystemCalls::system().write(descriptor, bytes, count);
    };
    if (!realDisk) {
        // Follows the convention of the system call, -1 with the reason in errno, from which the
        // save derives its message.
        calls.fallocate = [reservationError](int, int, off_t, off_t) {
            errno = reservationError;
            return -1;
        };
    }
    QCOMPARE(errorOf([&] { writeFileAtomically(QStringLiteral("Kontinent.txt"), longer, calls); }), message);
    QCOMPARE(continentFileIn(small), earlier);
    // Stronger than comparing the contents: not even one write was tried before the reservation
    // failed.
    QCOMPARE(writes, 0);
}

void TestContinentFile::interruptedAndLeftOverDoNotStopASave_data()
{
    QTest::addColumn<bool>("interruptedWrites");
    QTest::addColumn<bool>("leftOverStays"); // a killed save's file that cannot be removed

    QTest::newRow("writes interrupted by a signal") << true << false;
    QTest::newRow("a left-over file that cannot be removed") << false << true;
}

// Two disturbances a save has to get past without reporting an error. The listing is not compared,
// because in the second row the left-over file may rightly remain.
void TestContinentFile::interruptedAndLeftOverDoNotStopASave()
{
    QFETCH(bool, interruptedWrites);
    QFETCH(bool, leftOverStays);

    QVERIFY(writeContinentFileIn(directory->path(), "earlier"));
    FileSystemCalls calls = FileSystemCalls::system();
    if (interruptedWrites) {
        // Every other call is interrupted before it writes; the others write
        // at most 100 bytes.
        calls.write = [interrupt = true](int descriptor, const void *bytes, size_t count) mutable -> ssize_t {
            // The flag starts true and is flipped first, so the first call fails with EINTR, the
            // second writes, the third fails again. At most 100 bytes per successful write means
            // at least 103 of them for 10204 bytes, so the save must both repeat and continue
            // after short writes.
            interrupt = !interrupt;
            if (!interrupt) {
                errno = EINTR;
                return -1;
            }
            return FileSystemCalls::system().write(descriptor, bytes, std::min<size_t>(count, 100));
        };
    }
    if (leftOverStays) {
        // This is the name the save uses for its new contents. With unlink refusing, it cannot
        // clear the name away and still has to reach its end.
        QFile leftOver(QStringLiteral(".Kontinent.txt.neu"));
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        calls.unlink = [](const char *) {
            errno = EACCES;
            return -1;
        };
    }
    QCOMPARE(errorOf([&] { writeFileAtomically(QStringLiteral("Kontinent.txt"), patternFile("50"), calls); }),
             QString());
    QCOMPARE(continentFileIn(directory->path()), patternFile("50"));
}

// How a save of two files, "a.csv" then "b.csv", is made to fail.
enum class PairFault {
    None,
    SecondRenameFails,       // b.csv cannot be replaced
    SecondRenameAndRestore,  // nor can a.csv get its old contents back
    SecondFullDisk,          // b.csv's new contents find no room
    SecondFullDiskInPlace,   // the folder takes no new file; b.csv's room cannot be taken
};
Q_DECLARE_METATYPE(PairFault)

void TestContinentFile::savesAPairAsOne_data()
{
    QTest::addColumn<PairFault>("fault");
    QTest::addColumn<bool>("firstExisted");
    QTest::addColumn<QString>("message"); // empty: both new
    // What a.csv holds in the end; empty means that it must not exist at all.
    QTest::addColumn<QByteArray>("firstAfter");

    const QString refused = QStringLiteral("b.csv: Dateizugriff verweigert");
    const QString full = QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger für b.csv");
    QTest::newRow("both saved") << PairFault::None << true << QString() << QByteArray("new a longer");
    QTest::newRow("second not replaced: first back to old") << PairFault::SecondRenameFails << true << refused
                                                            << QByteArray("old a");
    // With no earlier a.csv, undoing the first half means removing the new file, not restoring
    // one.
    QTest::newRow("second not replaced: new first removed") << PairFault::SecondRenameFails << false << refused
                                                            << QByteArray();
    // If undoing fails as well, the pair is left half saved, and the message has to say which file
    // already has its new contents.
    QTest::newRow("first cannot be put back: named")
        << PairFault::SecondRenameAndRestore << true
        << refused + QStringLiteral("; schon in der neuen Fassung gespeichert: a.csv") << QByteArray("new a longer");
    QTest::newRow("second finds no room: nothing replaced") << PairFault::SecondFullDisk << true << full
                                                            << QByteArray("old a");
    // In place there is no old file set aside by a rename: a.csv has already been written over
    // when b.csv fails, so its earlier bytes must be written again.
    QTest::newRow("in place, second finds no room: first written back")
        << PairFault::SecondFullDiskInPlace << true << full << QByteArray("old a");
}

void TestContinentFile::savesAPairAsOne()
{
    QFETCH(PairFault, fault);
    QFETCH(bool, firstExisted);
    QFETCH(QString, message);
    QFETCH(QByteArray, firstAfter);

    const auto write = [](const char *name, const QByteArray &bytes) {
        QFile file(QString::fromLatin1(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto read = [](const char *name) {
        QFile file(QString::fromLatin1(name));
        // A missing file also reads as empty, which is why the existence of a.csv is compared
        // separately below.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    if (firstExisted)
        QVERIFY(write("a.csv", "old a"));
    QVERIFY(write("b.csv", "old b"));

    FileSystemCalls calls = fault == PairFault::SecondFullDiskInPlace ? refusingNewFiles() : FileSystemCalls::system();
    const auto endsWith = [](const char *name, const char *end) { return QByteArray(name).endsWith(end); };
    // Refuses by name: any rename onto b.csv, and for SecondRenameAndRestore also one whose source
    // ends in ".alt", the old contents on their way back. The first file's own replacement passes,
    // so the fault strikes when half the pair is done.
    calls.rename = [&](const char *from, const char *to) {
        const bool refuse = (fault == PairFault::SecondRenameFails || fault == PairFault::SecondRenameAndRestore)
                            && (endsWith(to, "b.csv")
                                || (fault == PairFault::SecondRenameAndRestore && endsWith(from, ".alt")));
        if (refuse) {
            errno = EACCES;
            return -1;
        }
        return FileSystemCalls::system().rename(from, to);
    };
    calls.write = [&](int descriptor, const void *bytes, size_t count) -> ssize_t {
        // Recognises the second file by its contents, since a write sees a descriptor and no name.
        // This works because the text is short enough to be passed in one call; a.csv's bytes do
        // not match and go through.
        if (fault == PairFault::SecondFullDisk && QByteArray(static_cast<const char *>(bytes), qsizetype(count)) == "new b longer") {
            errno = ENOSPC;
            return -1;
        }
        return FileSystemCalls::system().write(descriptor, bytes, count);
    };
    int reservations = 0;
    calls.fallocate = [&](int descriptor, int mode, off_t offset, off_t length) {
        // The first reservation, for a.csv, succeeds and the second, for b.csv, fails. Later calls
        // pass again, so writing a.csv back is not hindered.
        if (fault == PairFault::SecondFullDiskInPlace && ++reservations == 2) {
            errno = ENOSPC;
            return -1;
        }
        return FileSystemCalls::system().fallocate(descriptor, mode, offset, length);
    };

    QCOMPARE(errorOf([&] {
                 writeFilesTogether({{QStringLiteral("a.csv"), "new a longer"}, {QStringLiteral("b.csv"), "new b longer"}},
                                    calls);
             }),
             message);
    QCOMPARE(read("a.csv"), firstAfter);
    QCOMPARE(QFile::exists(QStringLiteral("a.csv")), !firstAfter.isEmpty());
    // b.csv is the file that fails in each faulty row, so after any error it must still be the old
    // one.
    QCOMPARE(read("b.csv"), message.isEmpty() ? QByteArray("new b longer") : QByteArray("old b"));
    // Nothing is left beside them: no new contents aside, no old file kept.
    QStringList expected{QStringLiteral("b.csv")};
    // Put in front because the listing is sorted by name.
    if (QFile::exists(QStringLiteral("a.csv")))
        expected.prepend(QStringLiteral("a.csv"));
    QCOMPARE(entries(), expected);
}

void TestContinentFile::replacedFileKeepsItsModeUnderTheUmask()
{
    // The new file is made through the umask, which would take the group's
    // write permission away; the old file's mode is set on it exactly.
    const mode_t earlierMask = ::umask(022);
    // The umask belongs to the whole process; without this the tests that follow would run under
    // 022, also after a failed check.
    const auto restoreMask = qScopeGuard([earlierMask] { ::umask(earlierMask); });
    QVERIFY(writeContinentFileIn(directory->path(), "old"));
    // A file created with 0666 under this umask would get 0644, so 0664 can appear only if the
    // mode is set explicitly.
    QVERIFY(::chmod("Kontinent.txt", 0664) == 0);
    struct stat before;
    QVERIFY(::stat("Kontinent.txt", &before) == 0);

    saveContinent(QStringLiteral("50"), patternGrid());

    struct stat after;
    QVERIFY(::stat("Kontinent.txt", &after) == 0);
    // Old and new file exist side by side until the rename, so they cannot share an inode number;
    // a different number proves the replacement.
    QVERIFY(after.st_ino != before.st_ino); // replaced, not written over
    QCOMPARE(after.st_mode & 07777, mode_t(0664));
    QCOMPARE(continentFileIn(directory->path()), patternFile("50"));
}

void TestContinentFile::modeIsThePermissionBitsOnly()
{
    // Set-user-id, set-group-id and sticky bit do not pass to the new file.
    QVERIFY(writeContinentFileIn(directory->path(), "old"));
    QVERIFY(::chmod("Kontinent.txt", 07755) == 0);
    saveContinent(QStringLiteral("50"), patternGrid());
    struct stat status;
    QVERIFY(::stat("Kontinent.txt", &status) == 0);
    // 07755 without 07000, the three special bits, is 0755: the ordinary permissions pass over in
    // full.
    QCOMPARE(status.st_mode & 07777, mode_t(0755));
    QCOMPARE(continentFileIn(directory->path()), patternFile("50"));
}

void TestContinentFile::killedSaveIsReplacedByTheNext()
{
    // A save killed between writing and renaming leaves its file of the
    // fixed name; the next save removes it and succeeds.
    QVERIFY(writeContinentFileIn(directory->path(), "earlier"));
    const ChildOutcome outcome = runInChild([] { return QString(); }, [] {
        FileSystemCalls calls = FileSystemCalls::system();
        // Ends the child at the moment of renaming, with the new contents written and the old file
        // still in its place. No text is sent, and status 0 makes runInChild() report a prepared
        // child.
        calls.rename = [](const char *, const char *) -> int { ::_exit(0); };
        writeFileAtomically(QStringLiteral("Kontinent.txt"), patternFile("50"), calls);
    });
    QVERIFY(outcome.prepared);
    QCOMPARE(entries(), QStringList({".Kontinent.txt.neu", "Kontinent.txt"}));
    QCOMPARE(continentFileIn(directory->path()), QByteArray("earlier"));

    // Runs in the parent with the ordinary system calls. The listing must then hold one file: the
    // left-over is gone and has not been mistaken for contents.
    saveContinent(QStringLiteral("30"), patternGrid());
    QCOMPARE(entries(), QStringList{QStringLiteral("Kontinent.txt")});
    QCOMPARE(continentFileIn(directory->path()), patternFile("30"));
}

void TestContinentFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("smallFileSystem"); // false: a write that fails as on a full disk

    QTest::newRow("tmpfs of 16 KiB") << true;
    QTest::newRow("failing write") << false;
}

// Here the folder does take a new file, so the contents run out of room in the helper file. The
// save must delete that file and leave the old one alone, both on a real full file system and with
// a simulated ENOSPC.
void TestContinentFile::fullDiskKeepsTheOldFile()
{
    QFETCH(bool, smallFileSystem);

    // The old file takes three of the four pages; the new one finds one.
    const QString small = directory->filePath(QStringLiteral("small"));
    QVERIFY(QDir(directory->path()).mkdir(QStringLiteral("small")));
    const QByteArray smallPath = QFile::encodeName(small);
    if (smallFileSystem && ::mount("cellwright", smallPath.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
    // As a scope guard it also unmounts when a check leaves the function early; otherwise the
    // temporary directory could not be removed.
    const auto unmount = qScopeGuard([&] {
        if (smallFileSystem)
            ::umount2(smallPath.constData(), MNT_DETACH);
    });
    WorkingDirectory inSmall(small);
    QVERIFY(inSmall.entered());
    const QByteArray earlier = patternFile("25");
    QVERIFY(writeContinentFileIn(small, earlier));

    FileSystemCalls calls = FileSystemCalls::system();
    if (!smallFileSystem) {
        // Not one byte is accepted, so the error meets the very first write.
        calls.write = [](int, const void *, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
    }
    QCOMPARE(errorOf([&] { writeFileAtomically(QStringLiteral("Kontinent.txt"), patternFile("50"), calls); }),
             QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger für Kontinent.txt"));
    QCOMPARE(continentFileIn(small), earlier);
    // Hidden entries are listed too, because a partly written helper file would start with a dot.
    QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Kontinent.txt")});
}

void TestContinentFile::syncsBeforeAndAfterTheRename()
{
    // The order of the calls, watched on the way to the system: the new file
    // is on disk before it takes the name, and the directory after.
    QVERIFY(writeContinentFileIn(directory->path(), "earlier"));
    const FileSystemCalls &system = FileSystemCalls::system();
    QStringList log;
    // Maps a descriptor to the path it was opened with, since fsync and close see only the number.
    // Numbers are reused after a close, and the newest open then replaces the entry.
    QHash<int, QString> names;
    FileSystemCalls calls = system;
    calls.open = [&](const char *path, int flags, mode_t mode) {
        const int descriptor = system.open(path, flags, mode);
        names[descriptor] = QFile::decodeName(path);
        return descriptor;
    };
    // Logged before the call is passed on, so the log shows the order in which the save asked for
    // things.
    calls.fsync = [&](int descriptor) {
        log << QStringLiteral("fsync %1").arg(names.value(descriptor));
        return system.fsync(descriptor);
    };
    calls.close = [&](int descriptor) {
        log << QStringLiteral("close %1").arg(names.value(descriptor));
        return system.close(descriptor);
    };
    calls.rename = [&](const char *from, const char *to) {
        log << QStringLiteral("rename %1 %2").arg(QFile::decodeName(from), QFile::decodeName(to));
        return system.rename(from, to);
    };

    writeFileAtomically(QStringLiteral("Kontinent.txt"), patternFile("50"), calls);

    // Were the rename to come before the first fsync, a power failure could leave the name on a
    // file without its contents. The fsync of "." makes the rename itself durable. The last entry
    // closes the descriptor opened under the name "Kontinent.txt", which the save holds until the
    // end.
    QCOMPARE(log, QStringList({"fsync .Kontinent.txt.neu", "close .Kontinent.txt.neu",
                               "rename .Kontinent.txt.neu Kontinent.txt", "fsync .", "close .",
                               "close Kontinent.txt"}));
    QCOMPARE(continentFileIn(directory->path()), patternFile("50"));
}

// The table of error numbers and user messages. Several numbers may share one text, as EACCES and
// EROFS do, and a number without a text of its own appears as "E/A-Fehler" with its value.
void TestContinentFile::systemErrorMessages_data()
{
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << ENOENT << "Datei nicht gefunden";
    QTest::newRow("refused") << EACCES << "Dateizugriff verweigert";
    QTest::newRow("read-only file system") << EROFS << "Dateizugriff verweigert";
    QTest::newRow("too many files") << EMFILE << "Zu viele geöffnete Dateien";
    QTest::newRow("disk full") << ENOSPC << "Nicht genügend Speicherplatz auf dem Datenträger für Kontinent.txt";
    QTest::newRow("quota") << EDQUOT << "Nicht genügend Speicherplatz auf dem Datenträger für Kontinent.txt";
    QTest::newRow("directory") << EISDIR << "Kontinent.txt ist ein Verzeichnis, keine normale Datei";
    QTest::newRow("pipe without reader") << ENXIO << "Kontinent.txt ist eine Pipe oder ein Gerät, keine normale Datei";
    QTest::newRow("busy pipe") << EAGAIN << "Kontinent.txt ist gerade belegt";
    QTest::newRow("link loop") << ELOOP << "Kontinent.txt ist eine Kette symbolischer Verknüpfungen ohne Ende";
    QTest::newRow("any other") << EIO << QStringLiteral("E/A-Fehler %1").arg(EIO);
    QTest::newRow("file too large") << EFBIG << QStringLiteral("E/A-Fehler %1").arg(EFBIG);
}

// Calls the translation directly, without a file, so numbers that are hard to provoke on a real
// system are covered too.
void TestContinentFile::systemErrorMessages()
{
    QFETCH(int, errorNumber);
    QFETCH(QString, message);
    QCOMPARE(systemErrorMessage(errorNumber, QStringLiteral("Kontinent.txt")), message);
}

// Creates no application object, which these tests do not need. The moc output is included at the
// end because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestContinentFile)
#include "tst_continentfile.moc"

#include "io/safefile.h"

#include "io/localfilename.h"
#include "io/systemerror.h"
#include "sim/field/errors.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links in a chain beyond this many are taken for a loop, as the system does.
constexpr int MaxLinksFollowed = 40;

// A descriptor that is closed when its scope ends, unless closeChecked()
// closed it before; only that form reports a failed close, for files whose
// close could lose data.
class Descriptor
{
public:
    Descriptor(int descriptor, const std::function<int(int)> &close)
        : m_descriptor(descriptor), m_close(close)
    {
    }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            m_close(m_descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }

    void closeChecked(const QString &path)
    {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        if (m_close(descriptor) != 0)
            throwSystemError(errno, path);
    }

private:
    int m_descriptor;
    const std::function<int(int)> &m_close;
};

[[noreturn]] void throwTooLarge(const QString &path, qint64 maxBytes)
{
    throw FileError(QStringLiteral("%1 ist zu groß: Erlaubt sind höchstens %2").arg(path, sizeLimitText(maxBytes)));
}

// Refusals of permission: where the directory refuses a new file, the file
// itself may still be writable.
bool isRefusal(int errorNumber)
{
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

// The name that the chain of symbolic links starting at `name` ends in; that
// file need not exist.
QByteArray finalTarget(const QByteArray &name, const QString &path)
{
    QByteArray current = name;
    for (int followed = 0; followed <= MaxLinksFollowed; ++followed) {
        struct stat status;
        if (::lstat(current.constData(), &status) != 0) {
            if (errno == ENOENT)
                return current;
            throwSystemError(errno, path);
        }
        if (!S_ISLNK(status.st_mode))
            return current;
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(current.constData(), link.data(), std::size_t(link.size()));
        if (length < 0)
            throwSystemError(errno, path);
        if (length >= link.size())
            throwSystemError(ENAMETOOLONG, path);
        link.truncate(length);
        // A relative link is relative to the directory that holds it.
        const qsizetype slash = current.lastIndexOf('/');
        current = link.startsWith('/') || slash < 0 ? link : current.left(slash + 1) + link;
    }
    throwSystemError(ELOOP, path);
}

QByteArray directoryOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

// ".<name><suffix>" in the directory of `name`.
QByteArray hiddenNameBeside(const QByteArray &name, const char *suffix)
{
    const qsizetype slash = name.lastIndexOf('/');
    return name.left(slash + 1) + '.' + name.mid(slash + 1) + suffix;
}

void writeAll(const FileSystemCalls &calls, int descriptor, const QByteArray &bytes, const QString &path)
{
    const char *next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = calls.write(descriptor, next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throwSystemError(errno, path);
        // A regular file that takes no byte at all will take no more later.
        if (written == 0)
            throwSystemError(ENOSPC, path);
        next += written;
        left -= written;
    }
}

// Makes a finished rename durable. A directory that cannot be opened for
// reading, or a file system that cannot sync one, keeps the rename all the
// same; only a failing disk is reported.
void syncDirectory(const FileSystemCalls &calls, const QByteArray &directory, const QString &path)
{
    const int descriptor = calls.open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (descriptor < 0)
        return;
    Descriptor closer(descriptor, calls.close);
    if (calls.fsync(descriptor) != 0 && errno != EINVAL)
        throwSystemError(errno, path);
}

} // namespace

QString sizeLimitText(qint64 bytes)
{
    constexpr qint64 MiB = 1024 * 1024;
    if (bytes >= MiB && bytes % MiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / MiB);
    return QStringLiteral("%1 Bytes").arg(bytes);
}

const FileSystemCalls &FileSystemCalls::system()
{
    static const FileSystemCalls calls{
        .open = [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .fallocate = ::fallocate,
        .write = ::write,
        .ftruncate = ::ftruncate,
        .fchmod = ::fchmod,
        .fsync = ::fsync,
        .close = ::close,
        .rename = ::rename,
        .link = ::link,
        .unlink = ::unlink,
    };
    return calls;
}

QByteArray readSmallRegularFile(const QString &path, qint64 maxBytes)
{
    const QByteArray name = localFileNameBytes(path);
    // Looked at before it is opened, so that no device is ever opened; then
    // again on the descriptor, in case the name changed in between.
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        throwSystemError(errno, path);
    if (!S_ISREG(status.st_mode))
        throw FileError(notARegularFileMessage(path));
    // Non-blocking, so that a pipe put under the name meanwhile cannot stop
    // the window.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        throwSystemError(errno, path);
    Descriptor file(descriptor, FileSystemCalls::system().close);
    if (::fstat(descriptor, &status) != 0)
        throwSystemError(errno, path);
    if (!S_ISREG(status.st_mode))
        throw FileError(notARegularFileMessage(path));
    if (status.st_size > maxBytes)
        throwTooLarge(path, maxBytes);

    // One byte more than allowed tells a file that grew while being read.
    constexpr qint64 Chunk = 64 * 1024;
    QByteArray bytes;
    qint64 filled = 0;
    for (;;) {
        const qint64 wanted = std::min(Chunk, maxBytes + 1 - filled);
        if (wanted <= 0)
            throwTooLarge(path, maxBytes);
        bytes.resize(qsizetype(filled + wanted));
        const ssize_t count = ::read(descriptor, bytes.data() + filled, std::size_t(wanted));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throwSystemError(errno, path);
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(qsizetype(filled));
    return bytes;
}

namespace {

// One file of a save: the name its links lead to and, where a file is there
// already, that file open for writing.
struct SaveTarget
{
    QString path;
    QByteArray name;
    std::optional<Descriptor> existing;
    mode_t permissions = 0666;
    off_t oldSize = 0;
    // After writeAside: the new contents beside the file, complete and synced;
    // empty where the directory takes no new file and the file is written in place.
    QByteArray temporary;
    // While a save of several files is being committed: the old file under a
    // second name, so that it can be put back.
    QByteArray kept;
    bool writtenInPlace = false;
};

// Follows the links of `path` and opens the file there, if there is one,
// refusing what must not be written.
void openTarget(SaveTarget &target, const FileSystemCalls &calls)
{
    const QString &path = target.path;
    target.name = finalTarget(localFileNameBytes(path), path);
    // The old file, open for writing: the system's answer whether this user
    // may write it, and the file to write in place where the directory takes
    // no new one. Its type is looked at first, since opening a pipe or a
    // device for writing can block or act on the device.
    struct stat status;
    if (::stat(target.name.constData(), &status) != 0) {
        if (errno != ENOENT)
            throwSystemError(errno, path);
        return;
    }
    if (!S_ISREG(status.st_mode))
        throw FileError(notARegularFileMessage(path));
    const int descriptor = calls.open(target.name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (descriptor < 0)
        throwSystemError(errno, path);
    target.existing.emplace(descriptor, calls.close);
    if (::fstat(descriptor, &status) != 0)
        throwSystemError(errno, path);
    if (!S_ISREG(status.st_mode))
        throw FileError(notARegularFileMessage(path));
    // Root may write any file, but a file whose owner took away the write
    // permission is meant to stay as it is.
    if ((status.st_mode & S_IWUSR) == 0)
        throwSystemError(EACCES, path);
    target.permissions = status.st_mode & 0777;
    target.oldSize = status.st_size;
}

// Writes `contents` to ".<name>.neu" beside the file and syncs it. Leaves
// target.temporary empty, having written nothing, where the directory takes
// no new file but the old file may be written in place.
void writeAside(SaveTarget &target, const QByteArray &contents, const FileSystemCalls &calls)
{
    const QString &path = target.path;
    // A file of this name is one that a killed save left behind.
    const QByteArray temporary = hiddenNameBeside(target.name, ".neu");
    const int unlinkError = calls.unlink(temporary.constData()) == 0 ? 0 : errno;
    const int created = calls.open(temporary.constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                   target.permissions);
    if (created < 0) {
        const int error = errno == EEXIST && isRefusal(unlinkError) ? unlinkError : errno;
        if (!target.existing || !isRefusal(error))
            throwSystemError(error, path);
        return;
    }
    Descriptor file(created, calls.close);
    bool written = false;
    const auto removeUnlessWritten = qScopeGuard([&] {
        if (!written)
            calls.unlink(temporary.constData());
    });
    // The creation mode went through the umask; the old file's bits are set
    // exactly, without set-user-id, set-group-id and sticky bit.
    if (target.existing && calls.fchmod(created, target.permissions) != 0)
        throwSystemError(errno, path);
    writeAll(calls, created, contents, path);
    // On disk before the rename, or a crash could leave the new name on an
    // empty file.
    if (calls.fsync(created) != 0)
        throwSystemError(errno, path);
    file.closeChecked(path);
    written = true;
    target.temporary = temporary;
}

// The directory takes no new file, so the file cannot be replaced; but it
// may be written, as a user of a shared directory expects who was given a
// writable file in it. The contents are complete before the first byte is
// written, and the disk's room for them is taken (the file's size stays
// until they are written), so only a failing disk or a kill while writing
// can leave the file part-written.
void writeInPlace(SaveTarget &target, const QByteArray &contents, const FileSystemCalls &calls)
{
    const QString &path = target.path;
    const int descriptor = target.existing->get();
    if (contents.size() > target.oldSize
        && calls.fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, off_t(contents.size())) != 0) {
        if (errno == EOPNOTSUPP)
            throw FileError(QStringLiteral("Der Ordner von %1 nimmt keine neue Datei an, und auf seinem "
                                           "Datenträger lässt sich kein Platz für die neue Fassung vorab belegen")
                                .arg(path));
        throwSystemError(errno, path);
    }
    if (::lseek(descriptor, 0, SEEK_SET) != 0)
        throwSystemError(errno, path);
    writeAll(calls, descriptor, contents, path);
    if (calls.ftruncate(descriptor, off_t(contents.size())) != 0)
        throwSystemError(errno, path);
    if (calls.fsync(descriptor) != 0)
        throwSystemError(errno, path);
    target.oldSize = off_t(contents.size());
    target.writtenInPlace = true;
}

void replaceByTemporary(SaveTarget &target, const FileSystemCalls &calls)
{
    if (calls.rename(target.temporary.constData(), target.name.constData()) != 0)
        throwSystemError(errno, target.path);
    target.temporary.clear();
    syncDirectory(calls, directoryOf(target.name), target.path);
}

// The old contents of a file written in place, to be written back should a
// later file of the same save fail; nothing where they cannot be read.
std::optional<QByteArray> oldContents(const SaveTarget &target)
{
    try {
        return readSmallRegularFile(target.path, std::numeric_limits<int>::max());
    } catch (const FileError &) {
        return std::nullopt;
    }
}

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &contents, const FileSystemCalls &calls)
{
    SaveTarget target;
    target.path = path;
    const auto removeLeftOver = qScopeGuard([&] {
        if (!target.temporary.isEmpty())
            calls.unlink(target.temporary.constData());
    });
    openTarget(target, calls);
    writeAside(target, contents, calls);
    if (target.temporary.isEmpty()) {
        writeInPlace(target, contents, calls);
        target.existing->closeChecked(path);
        return;
    }
    replaceByTemporary(target, calls);
}

void checkFileCanBeSaved(const QString &path)
{
    SaveTarget target;
    target.path = path;
    openTarget(target, FileSystemCalls::system());
    if (target.existing)
        return;
    if (::access(directoryOf(target.name).constData(), W_OK | X_OK) != 0)
        throwSystemError(errno, path);
}

void writeFilesTogether(const std::vector<FileToSave> &files, const FileSystemCalls &calls)
{
    std::vector<std::unique_ptr<SaveTarget>> targets;
    const auto removeLeftOvers = qScopeGuard([&] {
        for (const std::unique_ptr<SaveTarget> &target : targets) {
            if (!target->temporary.isEmpty())
                calls.unlink(target->temporary.constData());
        }
    });
    // Every file is looked at and written aside before any is replaced.
    for (const FileToSave &file : files) {
        targets.push_back(std::make_unique<SaveTarget>());
        SaveTarget &target = *targets.back();
        target.path = file.path;
        withFileNamedInErrors(file.path, [&] {
            openTarget(target, calls);
            writeAside(target, file.contents, calls);
        });
    }

    // Then one after the other replaced, each old file kept under a second
    // name (a hard link) until all are in place.
    struct Done
    {
        SaveTarget *target;
        std::optional<QByteArray> inPlaceOld; // for a file written in place
    };
    std::vector<Done> done;
    const auto dropKept = [&] {
        for (const std::unique_ptr<SaveTarget> &target : targets) {
            if (!target->kept.isEmpty())
                calls.unlink(target->kept.constData());
        }
    };
    try {
        for (std::size_t i = 0; i < files.size(); ++i) {
            SaveTarget &target = *targets[i];
            withFileNamedInErrors(target.path, [&] {
                if (target.temporary.isEmpty()) {
                    done.push_back({&target, oldContents(target)});
                    writeInPlace(target, files[i].contents, calls);
                    return;
                }
                if (target.existing) {
                    const QByteArray kept = hiddenNameBeside(target.name, ".alt");
                    calls.unlink(kept.constData());
                    if (calls.link(target.name.constData(), kept.constData()) == 0)
                        target.kept = kept;
                }
                replaceByTemporary(target, calls);
                done.push_back({&target, std::nullopt});
            });
        }
    } catch (const FileError &error) {
        // The files already replaced get their old contents back, so that
        // the save leaves the old files; one that cannot be put back is
        // named in the message.
        QStringList notRestored;
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            SaveTarget &target = *it->target;
            bool restored = false;
            try {
                if (it->inPlaceOld) {
                    writeInPlace(target, *it->inPlaceOld, calls);
                    restored = true;
                } else if (!target.kept.isEmpty()) {
                    restored = calls.rename(target.kept.constData(), target.name.constData()) == 0;
                    if (restored)
                        target.kept.clear();
                } else if (!target.existing) {
                    restored = calls.unlink(target.name.constData()) == 0;
                }
            } catch (const FileError &) {
            }
            if (!restored)
                notRestored.prepend(QFileInfo(target.path).fileName());
        }
        dropKept();
        if (notRestored.isEmpty())
            throw;
        throw FileError(QStringLiteral("%1; schon in der neuen Fassung gespeichert: %2")
                            .arg(error.message(), notRestored.join(QStringLiteral(", "))));
    }
    dropKept();
    for (const std::unique_ptr<SaveTarget> &target : targets) {
        if (target->writtenInPlace)
            target->existing->closeChecked(target->path);
    }
}

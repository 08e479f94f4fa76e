#include "io/safefile.h"

#include "io/localfilename.h"
#include "io/systemerror.h"
#include "sim/field/errors.h"

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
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

QByteArray temporaryNameBeside(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return name.left(slash + 1) + '.' + name.mid(slash + 1) + ".neu";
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

void writeFileAtomically(const QString &path, const QByteArray &contents, const FileSystemCalls &calls)
{
    const QByteArray target = finalTarget(localFileNameBytes(path), path);

    // The old file, open for writing: the system's answer whether this user
    // may write it, and the file to write in place where the directory takes
    // no new one. Its type is looked at first, since opening a pipe or a
    // device for writing can block or act on the device.
    std::optional<Descriptor> existing;
    mode_t permissions = 0666;
    struct stat status;
    if (::stat(target.constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            throw FileError(notARegularFileMessage(path));
        const int descriptor = calls.open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (descriptor < 0)
            throwSystemError(errno, path);
        existing.emplace(descriptor, calls.close);
        if (::fstat(descriptor, &status) != 0)
            throwSystemError(errno, path);
        if (!S_ISREG(status.st_mode))
            throw FileError(notARegularFileMessage(path));
        // Root may write any file, but a file whose owner took away the
        // write permission is meant to stay as it is.
        if ((status.st_mode & S_IWUSR) == 0)
            throwSystemError(EACCES, path);
        permissions = status.st_mode & 0777;
    } else if (errno != ENOENT) {
        throwSystemError(errno, path);
    }

    // A file of this name is one that a killed save left behind.
    const QByteArray temporary = temporaryNameBeside(target);
    const int unlinkError = calls.unlink(temporary.constData()) == 0 ? 0 : errno;
    const int created = calls.open(temporary.constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, permissions);
    if (created < 0) {
        const int error = errno == EEXIST && isRefusal(unlinkError) ? unlinkError : errno;
        if (!existing || !isRefusal(error))
            throwSystemError(error, path);
        // The directory takes no new file, so the file cannot be replaced;
        // but it may be written, as a user of a shared directory expects who
        // was given a writable file in it. The contents are complete before
        // the first byte is written, and the disk's room for them is taken
        // (the file's size stays until they are written), so only a failing
        // disk or a kill while writing can leave the file part-written.
        if (contents.size() > status.st_size
            && calls.fallocate(existing->get(), FALLOC_FL_KEEP_SIZE, 0, off_t(contents.size())) != 0) {
            if (errno == EOPNOTSUPP)
                throw FileError(QStringLiteral("Der Ordner von %1 nimmt keine neue Datei an, und auf seinem "
                                               "Datenträger lässt sich kein Platz für die neue Fassung vorab belegen")
                                    .arg(path));
            throwSystemError(errno, path);
        }
        writeAll(calls, existing->get(), contents, path);
        if (calls.ftruncate(existing->get(), off_t(contents.size())) != 0)
            throwSystemError(errno, path);
        if (calls.fsync(existing->get()) != 0)
            throwSystemError(errno, path);
        existing->closeChecked(path);
        return;
    }

    Descriptor file(created, calls.close);
    bool renamed = false;
    const auto removeUnlessRenamed = qScopeGuard([&] {
        if (!renamed)
            calls.unlink(temporary.constData());
    });
    // The creation mode went through the umask; the old file's bits are set
    // exactly, without set-user-id, set-group-id and sticky bit.
    if (existing && calls.fchmod(created, permissions) != 0)
        throwSystemError(errno, path);
    writeAll(calls, created, contents, path);
    // On disk before the rename, or a crash could leave the new name on an
    // empty file.
    if (calls.fsync(created) != 0)
        throwSystemError(errno, path);
    file.closeChecked(path);
    if (calls.rename(temporary.constData(), target.constData()) != 0)
        throwSystemError(errno, path);
    renamed = true;
    syncDirectory(calls, directoryOf(target), path);
}

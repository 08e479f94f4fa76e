#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>
#include <sys/types.h>

// Reading and writing the program's files so that no file name can hang the
// window, lose a file or replace one that must not be written. Every file
// format of the program goes through these two functions; both throw
// FileError with a German message (io/systemerror.h) and nothing else.

inline constexpr qint64 MaxSmallFileBytes = 1024 * 1024;

// The whole contents of the regular file `path`, symbolic links followed.
// Refused, before a byte is read, with "<path> ist keine normale Datei":
// anything the descriptor shows not to be a regular file (directory, pipe,
// device, socket); with "<path> ist zu groß ...": a file of more than
// `maxBytes` bytes, also one that grows past it while being read. Never
// blocks on a pipe and never reads more than maxBytes + 1 bytes.
QByteArray readSmallRegularFile(const QString &path, qint64 maxBytes = MaxSmallFileBytes);

// A size limit as the messages name it: "1 MiB", or "4096 Bytes".
QString sizeLimitText(qint64 bytes);

// The system calls writeFileAtomically makes on descriptors and names. Each
// has the arguments, result and errno of the Linux call of its name; a test
// may wrap them to watch their order or make one fail.
struct FileSystemCalls
{
    std::function<int(const char *path, int flags, mode_t mode)> open;
    std::function<int(int descriptor, int mode, off_t offset, off_t length)> fallocate;
    std::function<ssize_t(int descriptor, const void *bytes, size_t count)> write;
    std::function<int(int descriptor, off_t length)> ftruncate;
    std::function<int(int descriptor, mode_t mode)> fchmod;
    std::function<int(int descriptor)> fsync;
    std::function<int(int descriptor)> close;
    std::function<int(const char *from, const char *to)> rename;
    std::function<int(const char *from, const char *to)> link;
    std::function<int(const char *path)> unlink;

    // The calls of the system itself.
    static const FileSystemCalls &system();
};

// Makes `path` hold exactly `contents`, so that a failure at any point leaves
// either the old file or the new one, never a mixture or nothing:
// - symbolic links are followed to the file they name, which is replaced
//   (the links stay); a name that is, or links to, anything but a regular
//   file is refused with "<path> ist keine normale Datei";
// - a file without its owner's write permission is refused with
//   "Dateizugriff verweigert", whoever runs the program, root included, and
//   so is a file the user may not write;
// - the contents go to ".<name>.neu" beside the file, are synced, and only
//   then renamed over it; the directory is synced after the rename. That
//   name is fixed, so a save that was killed half-way leaves a file that the
//   next save removes;
// - the new file has the old one's permission bits (never set-user-id,
//   set-group-id or sticky), or the default ones for a new file;
// - where the directory takes no new file but the file itself may be
//   written, the file is overwritten in place and synced instead. The room
//   for longer contents is taken on the disk before the first byte is
//   written, so a full disk refuses the save and leaves the old file (as
//   does a file system that cannot take room in advance). Only a process
//   killed while it writes in place, or a failing disk, can leave a mixture:
//   the new contents' beginning over the old file, or the new contents
//   followed by the old file's tail when the old file was longer.
void writeFileAtomically(const QString &path, const QByteArray &contents,
                         const FileSystemCalls &calls = FileSystemCalls::system());

// Throws the FileError that a save of `path` would throw before writing a
// byte: a name that is no regular file or leads nowhere, a file that may not
// be written, a new file in a folder that takes none. For asking the user
// questions about a save only when it can be done at all.
void checkFileCanBeSaved(const QString &path);

struct FileToSave
{
    QString path;
    QByteArray contents;
};

// Saves several files as one: each as writeFileAtomically saves it, but all
// are written aside before the first is replaced, and when one cannot be
// replaced, those replaced before it get their old contents back (a new
// file is removed again), so that the save leaves the old files or the new
// ones. A file written in place (its folder takes no new file) gets its old
// contents written back. Messages name the file they concern; a file that
// could not be put back is named too. Throws FileError.
void writeFilesTogether(const std::vector<FileToSave> &files,
                        const FileSystemCalls &calls = FileSystemCalls::system());

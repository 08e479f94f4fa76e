#include "io/continentfile.h"

#include "io/textlinereader.h"
#include "sim/errors.h"
#include "sim/fieldsize.h"
#include "sim/numbers.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int FileLines = 1 + TContinent::Rows;

bool workingDirectoryExists()
{
    char *path = ::getcwd(nullptr, 0);
    if (path == nullptr)
        return errno != ENOENT;
    std::free(path);
    return true;
}

// The user's message for a failed system call.
QString systemErrorMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        // The name is relative to the working directory, so a missing
        // directory can only be the working directory itself, deleted.
        return workingDirectoryExists() ? QStringLiteral("Datei nicht gefunden")
                                        : QStringLiteral("Ungültiger Dateiname");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Dateizugriff verweigert");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele geöffnete Dateien");
    default:
        return QStringLiteral("E/A-Fehler %1").arg(errorNumber);
    }
}

[[noreturn]] void throwSystemError(int errorNumber)
{
    throw FileError(systemErrorMessage(errorNumber));
}

// Closes a descriptor at the end of a scope; for descriptors whose close
// cannot lose data.
class DescriptorCloser
{
public:
    explicit DescriptorCloser(int descriptor) : m_descriptor(descriptor) {}
    ~DescriptorCloser() { ::close(m_descriptor); }
    DescriptorCloser(const DescriptorCloser &) = delete;
    DescriptorCloser &operator=(const DescriptorCloser &) = delete;

private:
    int m_descriptor;
};

// A new file beside the field file, open for writing. Unless it was renamed
// over its target, it is closed and removed when it goes out of scope.
class TemporaryFile
{
public:
    TemporaryFile()
    {
        constexpr int Attempts = 100;
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            m_name = QByteArray(".") + ContinentFileName + '.'
                + QByteArray::number(QRandomGenerator::system()->generate(), 16);
            m_descriptor = ::open(m_name.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (m_descriptor >= 0)
                return;
            if (errno != EEXIST)
                throwSystemError(errno);
        }
        throwSystemError(EEXIST);
    }

    ~TemporaryFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_renamed)
            ::unlink(m_name.constData());
    }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    void setPermissions(mode_t mode)
    {
        if (::fchmod(m_descriptor, mode) != 0)
            throwSystemError(errno);
    }

    void write(const QByteArray &bytes)
    {
        const char *next = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(m_descriptor, next, std::size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                throwSystemError(errno);
            }
            next += written;
            left -= written;
        }
    }

    // Flushes the contents to disk and closes the file.
    void finish()
    {
        if (::fsync(m_descriptor) != 0)
            throwSystemError(errno);
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        if (::close(descriptor) != 0)
            throwSystemError(errno);
    }

    void renameTo(const char *target)
    {
        if (::rename(m_name.constData(), target) != 0)
            throwSystemError(errno);
        m_renamed = true;
    }

private:
    QByteArray m_name;
    int m_descriptor = -1;
    bool m_renamed = false;
};

} // namespace

void TContinent::copyTo(TCellGrid &cells) const
{
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Columns; ++c)
            cells.at(r, c) = states[r - 1][c - 1];
    }
}

QByteArray continentFileContents(const QString &fieldSizeText, const TCellGrid &cells)
{
    QByteArray bytes = fieldSizeText.toLatin1();
    bytes.reserve(bytes.size() + 2 + TContinent::Rows * (TContinent::Columns + 2));
    bytes += "\r\n";
    for (int r = 1; r <= TContinent::Rows; ++r) {
        // Every state is 0..4 and so exactly one digit.
        for (int c = 1; c <= TContinent::Columns; ++c)
            bytes += char('0' + cells.at(r, c));
        bytes += "\r\n";
    }
    return bytes;
}

TContinent parseContinent(TextLineReader &lines)
{
    TContinent continent;

    // A file that has ended reads as empty lines; an empty line 1 fails the
    // conversion like any other text.
    const QString firstLine = QString::fromLatin1(lines.readLine().value_or(QByteArray()));
    const std::int32_t cellsPerRow = numbers::strToInt(firstLine);
    if (cellsPerRow < 1 || cellsPerRow > MaxCellsPerRow) {
        throw FileError(QStringLiteral("Zeile 1: Die Feldgröße %1 liegt nicht zwischen 1 und %2")
                            .arg(cellsPerRow)
                            .arg(MaxCellsPerRow));
    }
    continent.cellsPerRow = cellsPerRow;

    for (int r = 1; r <= TContinent::Rows; ++r) {
        const int lineNumber = r + 1;
        const std::optional<QByteArray> line = lines.readLine();
        if (!line) {
            throw FileError(QStringLiteral("Zeile %1 fehlt: Die Datei hat nur %2 statt %3 Zeilen")
                                .arg(lineNumber)
                                .arg(lineNumber - 1)
                                .arg(FileLines));
        }
        const char *const characters = line->constData();
        const int length = int(line->size());
        for (int c = 1; c <= length; ++c) {
            // A digit is its own value; anything else fails the conversion,
            // which gives the message.
            const char character = characters[c - 1];
            const std::int32_t state = character >= '0' && character <= '9'
                ? character - '0'
                : numbers::strToInt(QString(QLatin1Char(character)));
            if (state > csMeltdown) {
                throw FileError(
                    QStringLiteral("Zeile %1, Spalte %2: Die Ziffer %3 ist kein Zellzustand von 0 bis %4")
                        .arg(lineNumber)
                        .arg(c)
                        .arg(state)
                        .arg(int(csMeltdown)));
            }
            continent.states[r - 1][c - 1] = std::uint8_t(state);
        }
        if (length < TContinent::Columns) {
            throw FileError(QStringLiteral("Zeile %1: Die Zeile hat nur %2 statt %3 Zeichen")
                                .arg(lineNumber)
                                .arg(length)
                                .arg(TContinent::Columns));
        }
    }
    return continent;
}

void saveContinent(const QString &fieldSizeText, const TCellGrid &cells)
{
    const QByteArray contents = continentFileContents(fieldSizeText, cells);

    // The rename would replace even a file that must not be written; ask the
    // system whether it may be, and keep its permissions for the new file.
    std::optional<mode_t> permissions;
    const int existing = ::open(ContinentFileName, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (existing >= 0) {
        DescriptorCloser closer(existing);
        struct stat status;
        if (::fstat(existing, &status) != 0)
            throwSystemError(errno);
        permissions = status.st_mode & 07777;
    } else if (errno != ENOENT) {
        throwSystemError(errno);
    }

    TemporaryFile file;
    if (permissions)
        file.setPermissions(*permissions);
    file.write(contents);
    file.finish();
    file.renameTo(ContinentFileName);
}

TContinent loadContinent()
{
    // Non-blocking, so that a pipe under the file's name cannot stop the window.
    const int descriptor = ::open(ContinentFileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        throwSystemError(errno);
    DescriptorCloser closer(descriptor);

    TextLineReader lines([descriptor](char *buffer, qsizetype size) -> qsizetype {
        for (;;) {
            const ssize_t count = ::read(descriptor, buffer, std::size_t(size));
            if (count >= 0)
                return count;
            if (errno != EINTR)
                throwSystemError(errno);
        }
    });
    return parseContinent(lines);
}

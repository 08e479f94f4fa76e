#pragma once

#include <QByteArray>
#include <QString>

// Reads the bytes of a pattern file one at a time and knows the line and
// column of the next one, for messages that point at a fault. Lines end at
// CR, at LF and at CR LF; lines and columns count from 1, columns in bytes.
// A UTF-8 byte order mark at the start is passed over.
class TextCursor
{
public:
    struct Position
    {
        int line = 1;
        int column = 1;
    };

    // `fileName` is the name shown in messages; the bytes must outlive the cursor.
    TextCursor(const QByteArray &bytes, QString fileName);

    bool atEnd() const { return m_next == m_end; }
    // The next byte; only when not at the end.
    char peek() const { return *m_next; }
    bool atLineEnd() const { return atEnd() || *m_next == '\r' || *m_next == '\n'; }
    // Moves past the next byte, or past a whole line end.
    void advance();
    // Moves past spaces and tabs.
    void skipBlanks();
    // The bytes up to the next line end, which is left unread.
    QByteArray readToLineEnd();

    Position position() const { return m_position; }

    // Throws FileError "<file name>, Zeile L, Spalte C: <message>".
    [[noreturn]] void fail(Position at, const QString &message) const;
    [[noreturn]] void fail(const QString &message) const { fail(m_position, message); }
    // The message for the next byte, which no rule of the format accepts.
    [[noreturn]] void failUnknownCharacter() const;

private:
    const char *m_next;
    const char *m_end;
    QString m_fileName;
    Position m_position;
};

/*
 * Walks a byte buffer, keeping line and column in step with the read pointer, and reports faults
 * as FileError with that position. Blanks and line text are consumed through advance, so that the
 * count stays right.
 */
#include "io/textcursor.h"

#include "sim/field/errors.h"

TextCursor::TextCursor(const QByteArray &bytes, QString fileName)
    : m_next(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_fileName(std::move(fileName))
{
    // Skipped without advance, so that the first character after the mark is still column 1.
    if (bytes.startsWith("\xef\xbb\xbf"))
        m_next += 3;
}

void TextCursor::advance()
{
    // Reads without a check: the caller makes sure that the cursor is not at the end.
    const char byte = *m_next++;
    if (byte == '\r' || byte == '\n') {
        if (byte == '\r' && m_next != m_end && *m_next == '\n')
            ++m_next;
        ++m_position.line;
        m_position.column = 1;
    } else {
        ++m_position.column;
    }
}

void TextCursor::skipBlanks()
{
    while (!atEnd() && (*m_next == ' ' || *m_next == '\t'))
        advance();
}

QByteArray TextCursor::readToLineEnd()
{
    const char *const start = m_next;
    while (!atLineEnd())
        advance();
    return QByteArray(start, m_next - start);
}

void TextCursor::fail(Position at, const QString &message) const
{
    throw FileError(QStringLiteral("%1, Zeile %2, Spalte %3: %4")
                        .arg(m_fileName)
                        .arg(at.line)
                        .arg(at.column)
                        .arg(message));
}

void TextCursor::failUnknownCharacter() const
{
    const unsigned char byte = static_cast<unsigned char>(*m_next);
    if (byte >= ' ' && byte < 0x7f)
        fail(QStringLiteral("Unbekanntes Zeichen '%1'").arg(QLatin1Char(char(byte))));
    if (byte >= 0x80) {
        // A character of several bytes is shown whole when it is valid UTF-8.
        qsizetype length = 1;
        // Takes up to three continuation bytes (10xxxxxx): C3 BC gives length 2 and shows "ü". A
        // lone FC decodes to the replacement character and is reported as code 252 below.
        while (length < 4 && m_next + length != m_end
               && (static_cast<unsigned char>(m_next[length]) & 0xc0) == 0x80)
            ++length;
        const QString character = QString::fromUtf8(m_next, length);
        if (!character.isEmpty() && !character.contains(QChar::ReplacementCharacter)
            && character.at(0).isPrint()) {
            fail(QStringLiteral("Unbekanntes Zeichen '%1'").arg(character));
        }
    }
    fail(QStringLiteral("Unbekanntes Zeichen mit dem Code %1").arg(byte));
}

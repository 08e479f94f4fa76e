#include "io/textlinereader.h"

#include <utility>

TextLineReader::TextLineReader(Source source)
    : m_source(std::move(source))
{
}

std::optional<QByteArray> TextLineReader::readLine()
{
    if (!m_ended && (!byteAvailable() || m_buffer[m_position] == EndOfText))
        m_ended = true;
    if (m_ended)
        return std::nullopt;

    QByteArray line;
    while (byteAvailable()) {
        const char ch = m_buffer[m_position];
        if (ch == EndOfText) {
            m_ended = true;
            break;
        }
        ++m_position;
        if (ch == '\r') {
            if (byteAvailable() && m_buffer[m_position] == '\n')
                ++m_position;
            break;
        }
        if (line.size() < MaxLineLength)
            line.append(ch);
    }
    return line;
}

bool TextLineReader::byteAvailable()
{
    if (m_position < m_filled)
        return true;
    if (m_sourceExhausted)
        return false;
    m_position = 0;
    m_filled = m_source(m_buffer.data(), qsizetype(m_buffer.size()));
    m_sourceExhausted = m_filled == 0;
    return !m_sourceExhausted;
}

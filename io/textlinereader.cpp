/*
 * Cuts the blocks a source delivers into lines. readLine scans the buffer for a line end or the
 * end mark, and byteAvailable refills it once it is used up, so a line may span several blocks.
 */
#include "io/textlinereader.h"

#include <algorithm>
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
        const char *const begin = m_buffer.data() + m_position;
        const char *const end = m_buffer.data() + m_filled;
        const char *const stop =
            std::find_if(begin, end, [](char ch) { return ch == '\r' || ch == '\n' || ch == EndOfText; });
        // At MaxLineLength this appends 0 bytes, while the position still moves on.
        line.append(begin, std::min<qsizetype>(stop - begin, MaxLineLength - line.size()));
        m_position += stop - begin;
        if (stop == end)
            continue;
        if (*stop == EndOfText) {
            m_ended = true;
            break;
        }
        ++m_position; // the CR or LF
        // The CR is tested first because byteAvailable may refill the buffer that stop points
        // into; an LF opening the next block still belongs to it.
        if (*stop == '\r' && byteAvailable() && m_buffer[m_position] == '\n')
            ++m_position;
        break;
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

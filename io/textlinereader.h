#pragma once

#include <QByteArray>

#include <array>
#include <functional>
#include <optional>

// Reads single-byte text line by line with the rules the field file is written
// for:
// - a line ends at a CR, at an LF or at CR LF, so a file keeps its lines
//   whichever of the three an editor wrote;
// - only the first MaxLineLength characters of a line count, the rest of the
//   line is skipped;
// - a byte 26 (Ctrl-Z) ends the text, as does the end of the data.
class TextLineReader
{
public:
    static constexpr qsizetype MaxLineLength = 100;

    // Puts up to `size` bytes into `buffer` and returns how many; 0 only at the
    // end of the data, after which it is not called again. It may throw.
    using Source = std::function<qsizetype(char *buffer, qsizetype size)>;

    explicit TextLineReader(Source source);

    // The next line without its line end, or no value when the text had
    // already ended before this line (and for every line after that).
    std::optional<QByteArray> readLine();

private:
    static constexpr char EndOfText = 26;

    // True when a byte is waiting at m_position, refilling the buffer first
    // where needed.
    bool byteAvailable();

    Source m_source;
    std::array<char, 4096> m_buffer;
    qsizetype m_position = 0;
    qsizetype m_filled = 0;
    bool m_sourceExhausted = false;
    bool m_ended = false;
};

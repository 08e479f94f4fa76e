#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <functional>

// A byte source for TextLineReader that hands out `bytes` at most
// `pieceSize` bytes per read, the way a file may arrive in short reads. The
// returned source refers to `bytes`, which must outlive it.
inline std::function<qsizetype(char *, qsizetype)> piecewiseSource(const QByteArray &bytes, qsizetype pieceSize)
{
    return [&bytes, pieceSize, offset = qsizetype(0)](char *buffer, qsizetype size) mutable {
        const qsizetype count = std::min({size, pieceSize, bytes.size() - offset});
        std::memcpy(buffer, bytes.constData() + offset, std::size_t(count));
        offset += count;
        return count;
    };
}

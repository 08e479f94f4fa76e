#include "io/gzipdata.h"

#include "io/safefile.h"
#include "sim/field/errors.h"

#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>

bool isGzipData(const QByteArray &bytes)
{
    return bytes.startsWith("\x1f\x8b");
}

QByteArray gunzip(const QByteArray &bytes, const QString &fileName, qint64 maxBytes)
{
    const auto damaged = [&fileName] {
        return FileError(QStringLiteral("%1 ist beschädigt: Die gzip-Daten lassen sich nicht entpacken").arg(fileName));
    };
    z_stream stream{};
    // 16 + MAX_WBITS: gzip's header and trailer, checked.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw damaged();
    const auto end = qScopeGuard([&stream] { inflateEnd(&stream); });

    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    // One byte more than allowed tells data that unpacks too large.
    QByteArray unpacked;
    qint64 filled = 0;
    for (;;) {
        const qint64 room = std::min<qint64>(64 * 1024, maxBytes + 1 - filled);
        unpacked.resize(qsizetype(filled + room));
        stream.next_out = reinterpret_cast<Bytef *>(unpacked.data() + filled);
        stream.avail_out = uInt(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        filled += room - qint64(stream.avail_out);
        if (filled > maxBytes)
            throw FileError(QStringLiteral("%1 ist entpackt zu groß: Erlaubt sind höchstens %2")
                                .arg(fileName, sizeLimitText(maxBytes)));
        if (result == Z_STREAM_END) {
            // Members written one after another unpack one after another.
            if (stream.avail_in == 0)
                break;
            if (inflateReset(&stream) != Z_OK)
                throw damaged();
            continue;
        }
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            throw FileError(QStringLiteral("%1 ist unvollständig: Die gzip-Daten brechen vorzeitig ab").arg(fileName));
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw damaged();
    }
    unpacked.truncate(qsizetype(filled));
    return unpacked;
}

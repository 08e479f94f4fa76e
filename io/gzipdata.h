#pragma once

#include <QByteArray>
#include <QString>

// Data compressed with gzip, as Golly's pattern collection ships its RLE
// files (.rle.gz).

// Whether the bytes start with gzip's magic number.
bool isGzipData(const QByteArray &bytes);

// The unpacked bytes of every gzip member in `bytes`. Unpacking stops as
// soon as more than `maxBytes` would come out, so that a small file that
// unpacks to gigabytes costs no more than maxBytes + 1 bytes of memory; it
// is refused with "<fileName> ist entpackt zu groß: ...". Damaged or cut
// short data throws FileError naming the file.
QByteArray gunzip(const QByteArray &bytes, const QString &fileName, qint64 maxBytes);

#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// File names as the system keeps them: bytes, which need not be UTF-8 (a
// name written under a Latin-1 locale, "gr\xfcn.rle"). Qt decodes such bytes
// to U+FFFD and cannot find the file again; these two functions keep every
// byte. Valid UTF-8 decodes as usual; each byte that is not part of it
// becomes the lone surrogate U+DC80 + byte ("surrogate escape") and encodes
// back to that byte. For names in UTF-8 they give what QFile::decodeName
// and QFile::encodeName give.
QString localFileNameFromBytes(const QByteArray &bytes);
QByteArray localFileNameBytes(const QString &name);

// The local file a file: URL names, by its bytes; as QUrl::toLocalFile
// otherwise.
QString localFileNameOfUrl(const QUrl &url);

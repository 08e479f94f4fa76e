#pragma once

#include <QString>

// The German texts for failed system calls on files, in one place for every
// file the program reads or writes. `path` is the name as the caller gave it;
// messages that concern one file name it.
QString systemErrorMessage(int errorNumber, const QString &path);

// Throws FileError with systemErrorMessage.
[[noreturn]] void throwSystemError(int errorNumber, const QString &path);

// "<path> ist keine normale Datei": a directory, pipe, device or socket under
// a name where the program expects a regular file.
QString notARegularFileMessage(const QString &path);

#pragma once

#include <QString>

#include <functional>

// The German texts for failed system calls on files, in one place for every
// file the program reads or writes. `path` is the name as the caller gave it;
// messages that concern one file name it.
QString systemErrorMessage(int errorNumber, const QString &path);

// Throws FileError with systemErrorMessage.
[[noreturn]] void throwSystemError(int errorNumber, const QString &path);

// "<path> ist keine normale Datei": a directory, pipe, device or socket under
// a name where the program expects a regular file.
QString notARegularFileMessage(const QString &path);

// Runs `operation` on the file `path` that the user chose; a FileError whose
// message does not name the file is thrown again with the file's name in
// front: "bild.png: Dateizugriff verweigert".
void withFileNamedInErrors(const QString &path, const std::function<void()> &operation);

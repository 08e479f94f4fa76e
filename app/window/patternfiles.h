#pragma once

#include "io/rlefile.h"

#include <QObject>
#include <QString>

class TForm1;

// Pattern files and pictures for the main window: "Muster öffnen…", files
// dropped on the window or named on the command line, the patterns of
// "Musterbibliothek…", "Muster speichern unter…" and "Bild speichern…". The formats themselves are io/'s; this
// chooses the files and applies what a reader returns.
class TPatternFiles : public QObject
{
    Q_OBJECT

public:
    explicit TPatternFiles(TForm1 &form);

    // Reads the file whole and, only when all of it is valid, makes it the
    // field: an RLE or plaintext pattern as the new field (its rule and
    // edges with it), with "Umwelt" switched off, which the status bar says;
    // a field file as "Kontinent laden" takes one. A bad file throws
    // FileError and changes nothing.
    void openPatternFile(const QString &path);
    // The part of openPatternFile that makes a pattern read the new field;
    // `sourceName` (a file's name) leads the status bar's message.
    void loadPattern(const RleContents &read, const QString &sourceName);

    // "Musterbibliothek…": opens the pattern library (the form's
    // PatternLibraryWindow, made at the first call), or brings it to the
    // front; a pattern chosen there becomes the field as an opened file does.
    void showLibrary();

    void openWithDialog();
    void saveWithDialog();
    void savePictureWithDialog();

private:
    TForm1 &m_form;
};

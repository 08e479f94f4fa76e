#pragma once

#include "app/terminal/commandline.h"

class QIODevice;

// The work the command line asks for without a window: an experiment series
// (its per-field table to `out`) or the census of a file's field (as lines
// of text to `out`). Messages go to `err`: the seed a series drew, or for a
// series of a folder each entry left out ("Übergangen: " and the reason,
// io/seriesfolder.h) and then "Startfelder: 3 Dateien gelesen, 2 Einträge
// übergangen"; the rule a census ran under where --regel was given (the
// file's own or that one); where `showProgress` is set (standard error is a
// terminal), the progress, a line rewritten in place at most five times a
// second and ended with a newline: the fields done of a series, the time a
// census has run; and errors. File names keep the bytes they have on the
// system. Returns the exit status: 0 when done, 1 when the file's field did
// not settle within the limit, 2 when a file or folder cannot be read (with
// its German reason).
int runTerminalTask(const CommandLineRequest &request, QIODevice &out, QIODevice &err, bool showProgress);

#pragma once

#include "sim/census/experimentseries.h"
#include "sim/run/runpacer.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the command line "cellwright [DATEI]" asks for: either start, with a
// pattern file to open or none, or end at once with a text for the terminal
// and an exit status.
struct CommandLineRequest
{
    // Empty: start with the empty field.
    QString patternFile;
    // --tempo: the tempo of runs at start instead of DefaultTempo.
    std::optional<RunTempo> startTempo;
    // Set: do not start; print message and end with this status, 0 after
    // --help and --version, 2 after a command line that is not understood.
    std::optional<int> exitStatus;
    // For standard output after --help and --version, for standard error
    // otherwise.
    QString message;

    // Work done in the terminal, without a window, instead of starting:
    // "--versuchsreihe" runs a series and writes its table to standard
    // output, "--objekte DATEI" the census of a file's field.
    enum class TerminalTask { None, Series, Census };
    TerminalTask task = TerminalTask::None;
    // The series; for the census its size, edges, rule and generation limit.
    // A file's own size, edges and rule go first, for the census and for the
    // start fields of a series alike.
    SeriesSettings series;
    bool ruleGiven = false; // --regel: series.rule is the one it names
    int threads = 0;        // 0: one per core
    QString fieldsFolder;   // --felder: the start fields instead of random ones
    QString censusFile;     // --objekte
};

// Reads arguments as QCoreApplication::arguments() gives them (the program's
// path first). The help and error texts come from Qt's QCommandLineParser
// and are German as far as the installed Qt translations are; the caller
// installs them first, and sets the application's name and version, which
// --version prints.
CommandLineRequest readCommandLine(const QStringList &arguments);

// The arguments as QCoreApplication::arguments() gives them, but decoded so
// that a file name in another encoding than UTF-8 names its file
// (io/localfilename.h).
QStringList commandLineArguments(int argc, const char *const argv[]);

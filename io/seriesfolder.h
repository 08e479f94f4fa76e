#pragma once

#include "sim/census/experimentseries.h"

#include <QString>

#include <functional>
#include <vector>

// An entry of a folder of start fields that is no start field, and why.
struct SkippedFolderEntry
{
    QString name;   // as the folder lists it; bytes that are not UTF-8 kept as io/localfilename.h keeps them
    QString reason; // German, naming the entry: "notiz.txt ist kein Musterformat, ..."
};

// Called once for each entry that is left out, in the order of the names.
using SkippedEntryReport = std::function<void(const SkippedFolderEntry &)>;

// The start fields of a series from a folder: every entry of the folder
// (hidden ones too, whatever bytes its name holds), in the order of their
// names, read by its contents as the window opens a pattern file
// (io/patternfile.h: RLE, also gzip-packed, plaintext, Life 1.05/1.06 and
// field files; the name's extension does not choose the files). Each file's
// field runs under the rule its header names, or else the settings' rule.
// Its pattern is centred in a field of the size and edges its rule's suffix
// names (":Pn,n" bounded, ":Tn,n" torus), or else in one of the settings'
// size (or as large as the pattern, where it does not fit) on the settings'
// edges; a field file keeps its own size on the settings' edges.
//
// An entry that is no readable pattern file (a folder, a pipe, which is
// never opened, a symbolic link to nothing or in a loop, a file that is too
// large, cannot be read or holds no pattern) is reported to `reportSkipped`
// and left out. A folder that cannot be listed, or that holds no start field
// at all, throws FileError with the German reason.
std::vector<SeriesStartField> readSeriesFolder(const QString &folder, const SeriesSettings &settings,
                                               const SkippedEntryReport &reportSkipped);

// "1 Eintrag übergangen", "7 Einträge übergangen".
QString skippedEntriesText(int count);

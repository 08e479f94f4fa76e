#pragma once

#include "sim/census/experimentseries.h"

#include <QString>

#include <vector>

// The start fields of a series from a folder of RLE files ("*.rle", any
// case), in the order of their names. Each file's field runs under the rule
// its header names, or else the settings' rule. Its pattern is centred in a
// field of the size and edges its rule's suffix names (":Pn,n" bounded,
// ":Tn,n" torus), or else in one of the settings' size (or as large as the
// pattern, where it does not fit) on the settings' edges. A folder that
// cannot be read or holds no RLE file, and a file that cannot be read, throw
// FileError with the German reason.
std::vector<SeriesStartField> readSeriesFolder(const QString &folder, const SeriesSettings &settings);

#pragma once

#include "sim/experimentseries.h"

#include <QString>

#include <vector>

// The start fields of a series from a folder of RLE files ("*.rle", any
// case), in the order of their names. Each pattern is centred in a field of
// the size its rule's suffix names (":Pn,n" bounded, ":Tn,n" torus), or
// else in one of `cellsPerRow` cells (or as large as the pattern, where it
// does not fit) on the edges `torus` says. A folder that cannot be read or
// holds no RLE file, and a file that cannot be read, throw FileError with
// the German reason.
std::vector<SeriesStartField> readSeriesFolder(const QString &folder, int cellsPerRow, bool torus);

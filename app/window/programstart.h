#pragma once

#include "sim/run/runpacer.h"

#include <QString>

#include <memory>
#include <optional>

class TForm1;

// Shows the main window as the program starts, with runs at `startTempo`
// where the command line named one, and opens the pattern file named on
// the command line in it, if any; a file that cannot be opened gets the
// error box over the window, which then starts without it.
std::unique_ptr<TForm1> showMainWindow(const QString &patternFile, std::optional<RunTempo> startTempo = std::nullopt);

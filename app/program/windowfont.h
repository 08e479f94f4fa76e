#pragma once

#include <QFont>

// The font of the main window and its controls: "MS Sans Serif" 11 pixels
// high where it is installed, otherwise the first sans-serif of similar
// widths that is, at the same pixel height.
QFont windowFont();

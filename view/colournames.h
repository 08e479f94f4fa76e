#pragma once

#include "view/colours.h"

#include <QString>

// The German name of a colour, as a screen reader says it: the name of a
// colour that is one of the named ones (the sixteen basic colours, a few
// common ones and the window's medium blue), and otherwise "etwa" with the
// nearest named colour followed by the colour's hexadecimal RGB value, as in
// "etwa Grün (#10A020)". Nearness weighs the channels the way the eye
// tells colours apart (the "redmean" distance).
QString colourName(TColor colour);

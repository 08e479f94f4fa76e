#pragma once

#include "view/colours.h"

// How well text reads on a background, by the WCAG 2 definitions: the
// relative luminance of a colour (0 for black, 1 for white) and the
// contrast ratio of two colours, from 1 : 1 to 21 : 1.
double relativeLuminance(TColor colour);
double contrastRatio(TColor first, TColor second);

// Black or white, whichever contrasts more with the background; black
// where both do equally.
TColor readableTextColour(TColor background);

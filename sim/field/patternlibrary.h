#pragma once

#include "sim/field/pattern.h"

#include <QString>

#include <vector>

// The objects the user can place with the pointer besides the blinker, in the
// order of their buttons: glider, lightweight spaceship, pulsar, Gosper glider
// gun, R-pentomino, acorn and diehard, each in its usual orientation.
struct LibraryObject
{
    QString caption; // the button's caption
    // The name of the same pattern in the program's pattern collection,
    // whose description the button's tips show.
    QString name;
    Pattern pattern;
};

const std::vector<LibraryObject> &patternLibrary();

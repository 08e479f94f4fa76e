#pragma once

#include "sim/field/pattern.h"

#include <QString>

#include <vector>

// The objects the user can place with the pointer besides the blinker, in the
// order of their buttons: glider, lightweight spaceship, pulsar, Gosper glider
// gun, R-pentomino, acorn and diehard, each in its usual orientation.
struct LibraryObject
{
    // The button's caption: the object's short name in the program's list
    // of object names (sim/field/objectnames.h).
    QString caption;
    // The object's name in that list, which the program's pattern collection
    // uses too; the button's tips show the collection's description of it.
    QString name;
    Pattern pattern;
};

const std::vector<LibraryObject> &patternLibrary();

#pragma once

#include <QString>
#include <QStringList>

// The German names of the Life objects: the one list that the census (its
// window, the series' tables and CSV header, `--objekte`), the objects panel,
// its help page and the pattern collection take them from.
//
// Each object has one name, the German name of the established English one,
// translated word for word where that reads naturally: "Laib" for the loaf,
// "Langboot" for the long boat, "Leuchtfeuer" for the beacon, "Kahn" for
// the barge, "Segler" for the lightweight spaceship; "Blinker", "Pulsar",
// "R-Pentomino" and "Diehard" are used in German as they are. These are the
// names German texts on Life commonly use, and the ones the census has
// written into CSV files and terminal output from the start, which scripts
// read; the names the help once used beside them ("Brot", "langes Boot",
// "Bake") are retired and appear nowhere.

enum class LifeObject {
    Block,
    Beehive,
    Loaf,
    Boat,
    Ship,
    Tub,
    Pond,
    LongBoat,
    Barge,
    Blinker,
    Toad,
    Beacon,
    Glider,
    LightweightSpaceship,
    Pulsar,
    GosperGliderGun,
    RPentomino,
    Acorn,
    Diehard,
};

// "Block", "Bienenstock", "Laib", ..., "Gosper-Gleiterkanone", ...
QString lifeObjectName(LifeObject object);

// The name a button or a table cell shows where the whole name is too long:
// "Gleiterkanone" for the Gosper glider gun; the name itself for the others.
QString lifeObjectShortName(LifeObject object);

// Every name and short name of the list, in the order of LifeObject.
QStringList lifeObjectNames();

// Names that once stood for objects of the list and must not be used
// again: "Brot", "langes Boot", "Bake".
QStringList retiredLifeObjectNames();

#include "sim/field/patternlibrary.h"

#include "sim/field/objectnames.h"

const std::vector<LibraryObject> &patternLibrary()
{
    static const std::vector<LibraryObject> library = {
        {lifeObjectShortName(LifeObject::Glider),
         lifeObjectName(LifeObject::Glider),
         Pattern::fromRows({
             ".O.",
             "..O",
             "OOO",
         })},
        {lifeObjectShortName(LifeObject::LightweightSpaceship),
         lifeObjectName(LifeObject::LightweightSpaceship),
         Pattern::fromRows({
             ".O..O",
             "O....",
             "O...O",
             "OOOO.",
         })},
        {lifeObjectShortName(LifeObject::Pulsar),
         lifeObjectName(LifeObject::Pulsar),
         Pattern::fromRows({
             "..OOO...OOO..",
             ".............",
             "O....O.O....O",
             "O....O.O....O",
             "O....O.O....O",
             "..OOO...OOO..",
             ".............",
             "..OOO...OOO..",
             "O....O.O....O",
             "O....O.O....O",
             "O....O.O....O",
             ".............",
             "..OOO...OOO..",
         })},
        {lifeObjectShortName(LifeObject::GosperGliderGun),
         lifeObjectName(LifeObject::GosperGliderGun),
         Pattern::fromRows({
             "........................O...........",
             "......................O.O...........",
             "............OO......OO............OO",
             "...........O...O....OO............OO",
             "OO........O.....O...OO..............",
             "OO........O...O.OO....O.O...........",
             "..........O.....O.......O...........",
             "...........O...O....................",
             "............OO......................",
         })},
        {lifeObjectShortName(LifeObject::RPentomino),
         lifeObjectName(LifeObject::RPentomino),
         Pattern::fromRows({
             ".OO",
             "OO.",
             ".O.",
         })},
        {lifeObjectShortName(LifeObject::Acorn),
         lifeObjectName(LifeObject::Acorn),
         Pattern::fromRows({
             ".O.....",
             "...O...",
             "OO..OOO",
         })},
        {lifeObjectShortName(LifeObject::Diehard),
         lifeObjectName(LifeObject::Diehard),
         Pattern::fromRows({
             "......O.",
             "OO......",
             ".O...OOO",
         })},
    };
    return library;
}

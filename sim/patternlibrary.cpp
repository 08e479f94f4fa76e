#include "sim/patternlibrary.h"

namespace {

QString hintFor(const char *whatItDoes)
{
    return QString::fromUtf8(whatItDoes)
        + QStringLiteral(" Ein Klick setzt das Objekt mit seiner Mitte auf die Zelle unter dem "
                         "Mauszeiger; R dreht es um eine Vierteldrehung nach rechts, F spiegelt es.");
}

} // namespace

const std::vector<LibraryObject> &patternLibrary()
{
    static const std::vector<LibraryObject> library = {
        {QStringLiteral("Gleiter"),
         hintFor("Gleiter: fliegt diagonal über das Feld und nimmt alle vier Generationen "
                 "wieder seine Form an, eine Zelle weiter."),
         Pattern::fromRows({
             ".O.",
             "..O",
             "OOO",
         })},
        {QStringLiteral("Segler"),
         hintFor("Segler (leichtes Raumschiff): fliegt waagerecht über das Feld, alle vier "
                 "Generationen zwei Zellen weiter."),
         Pattern::fromRows({
             ".O..O",
             "O....",
             "O...O",
             "OOOO.",
         })},
        {QStringLiteral("Pulsar"),
         hintFor("Pulsar: ein Oszillator, der alle drei Generationen zu seiner Form "
                 "zurückkehrt."),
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
        {QStringLiteral("Gleiterkanone"),
         hintFor("Gleiterkanone (Gosper): schießt alle 30 Generationen einen neuen Gleiter "
                 "ab."),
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
        {QStringLiteral("R-Pentomino"),
         hintFor("R-Pentomino: fünf Zellen, die auf freiem Feld 1103 Generationen lang wachsen "
                 "und Gleiter ausstoßen, bevor sie zur Ruhe kommen."),
         Pattern::fromRows({
             ".OO",
             "OO.",
             ".O.",
         })},
        {QStringLiteral("Eichel"),
         hintFor("Eichel: sieben Zellen, aus denen auf freiem Feld in 5206 Generationen "
                 "633 Zellen und viele Gleiter werden."),
         Pattern::fromRows({
             ".O.....",
             "...O...",
             "OO..OOO",
         })},
        {QStringLiteral("Diehard"),
         hintFor("Diehard: sieben Zellen, die nach 130 Generationen ganz verschwunden "
                 "sind."),
         Pattern::fromRows({
             "......O.",
             "OO......",
             ".O...OOO",
         })},
    };
    return library;
}

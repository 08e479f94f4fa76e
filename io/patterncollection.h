#pragma once

#include "io/rlefile.h"
#include "sim/field/pattern.h"
#include "sim/step/rule.h"

#include <QString>

#include <optional>
#include <vector>

// The program's collection of patterns for the classroom: RLE files in one
// folder per kind, <root>/<folder>/<file>.rle, each with its German name
// (#N), a description (#C lines), an optional origin (#O) and its rule in
// the header. The program carries it as resources under builtInRoot(); the
// installation puts the same files into the data folder for other programs.

// The kinds in the order the collection shows them.
struct PatternKind
{
    QString folder; // "stillleben"
    QString title;  // "Stillleben"
};
const std::vector<PatternKind> &patternKinds();

struct CollectionEntry
{
    QString folder;   // the kind's folder
    QString fileName; // "gleiter.rle"
    QString name;     // #N
    QString description; // the #C lines, joined with blanks
    QString origin;   // #O, or empty
    LifeRule rule;    // B3/S23 where the header names none
    std::optional<PatternTopology> topology; // where the rule names a field
    Pattern pattern;
};

struct CollectionKind
{
    PatternKind kind;
    std::vector<CollectionEntry> entries; // ordered by name
};

class PatternCollection
{
public:
    // Where the program's resources hold the collection: ":/muster".
    static QString builtInRoot();
    // The collection the program carries, read once on first use.
    static const PatternCollection &builtIn();

    // Reads every *.rle file of the kinds' folders under `root` (a folder
    // or a resource path); a missing folder is a kind without entries. A
    // file that cannot be read or is no valid RLE throws FileError with the
    // file's name and the reason.
    static PatternCollection read(const QString &root);

    // Every kind of patternKinds(), in that order.
    const std::vector<CollectionKind> &kinds() const { return m_kinds; }
    int entryCount() const;
    // The entry of that name (#N, compared exactly), or nullptr.
    const CollectionEntry *findByName(const QString &name) const;

private:
    std::vector<CollectionKind> m_kinds;
};

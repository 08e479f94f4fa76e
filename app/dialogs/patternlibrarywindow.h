#pragma once

#include "io/patterncollection.h"
#include "sim/census/patternfacts.h"

#include <QWidget>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TPatternPreview;

// "Musterbibliothek": the pattern collection as a tree of its kinds, a
// search that filters names and descriptions as one types, a preview that
// runs the selected pattern, and what the pattern does. Return or a double
// click on a pattern, or "Ins Feld setzen", hands it on with
// patternChosen(). The window works by keyboard alone: Tab goes from the
// search to the tree, the preview and the button.
class TPatternLibraryWindow : public QWidget
{
    Q_OBJECT

public:
    TPatternLibraryWindow(const PatternCollection &collection, QWidget *parent = nullptr);

    QLineEdit *Search;
    QTreeWidget *Tree;
    TPatternPreview *Preview;
    QLabel *Facts;
    QLabel *Description;
    QPushButton *LoadButton;

    // The entry of the tree's current item, or nullptr on a kind or none.
    const CollectionEntry *selectedEntry() const;
    // Makes the entry of that name current, if the filter shows it.
    bool select(const QString &name);

signals:
    void patternChosen(const CollectionEntry &entry);

private:
    void filter(const QString &text);
    void showSelected();
    void chooseSelected();
    const PatternFacts &factsOf(const CollectionEntry &entry);

    const PatternCollection &m_collection;
    // The facts of the entries shown so far; computing them runs the pattern.
    std::map<const CollectionEntry *, PatternFacts> m_facts;
};

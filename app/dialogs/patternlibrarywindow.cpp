#include "app/dialogs/patternlibrarywindow.h"

#include "app/dialogs/errordisplay.h"
#include "view/patternpreview.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The entry an item of the tree stands for: its kind's and its own index.
constexpr int KindRole = Qt::UserRole;
constexpr int EntryRole = Qt::UserRole + 1;

// The preview's field: room around a still life or an oscillator, room to
// fly for a spaceship, and for everything else the field the facts were
// computed on, so that the preview shows what they say.
int previewFieldSize(const PatternFacts &facts)
{
    const int side = std::max(facts.width, facts.height);
    switch (facts.behaviour) {
    case PatternBehaviour::Still:
    case PatternBehaviour::Oscillator:
        return std::min(100, side + 4);
    case PatternBehaviour::Spaceship:
        return std::clamp(side * 4, 20, 100);
    default:
        return 100;
    }
}

} // namespace

TPatternLibraryWindow::TPatternLibraryWindow(const PatternCollection &collection, QWidget *parent)
    : QWidget(parent, Qt::Window), m_collection(collection)
{
    setObjectName(QStringLiteral("PatternLibraryWindow"));
    setWindowTitle(QStringLiteral("Musterbibliothek"));
    // F1 here opens the help on this page.
    setProperty("helpPage", QStringLiteral("musterbibliothek.html"));

    auto *searchLabel = new QLabel(QStringLiteral("&Suchen:"), this);
    Search = new QLineEdit(this);
    Search->setObjectName(QStringLiteral("Search"));
    Search->setPlaceholderText(QStringLiteral("Name oder Beschreibung"));
    Search->setClearButtonEnabled(true);
    Search->setAccessibleName(QStringLiteral("Muster suchen"));
    searchLabel->setBuddy(Search);

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("PatternTree"));
    Tree->setHeaderHidden(true);
    Tree->setAccessibleName(QStringLiteral("Muster nach Art"));
    for (std::size_t k = 0; k < m_collection.kinds().size(); ++k) {
        const CollectionKind &kind = m_collection.kinds()[k];
        auto *kindItem = new QTreeWidgetItem(Tree, {kind.kind.title});
        kindItem->setData(0, KindRole, int(k));
        kindItem->setData(0, EntryRole, -1);
        for (std::size_t e = 0; e < kind.entries.size(); ++e) {
            auto *item = new QTreeWidgetItem(kindItem, {kind.entries[e].name});
            item->setData(0, KindRole, int(k));
            item->setData(0, EntryRole, int(e));
        }
    }
    Tree->expandAll();

    Preview = new TPatternPreview(this);
    Preview->setObjectName(QStringLiteral("PatternPreview"));
    Preview->setAccessibleName(QStringLiteral("Vorschau des Musters"));
    Preview->setAccessibleDescription(QStringLiteral("Läuft von selbst; die Leertaste hält sie an und lässt sie weiterlaufen"));

    Facts = new QLabel(this);
    Facts->setObjectName(QStringLiteral("Facts"));
    Facts->setWordWrap(true);
    Facts->setAccessibleName(QStringLiteral("Was das Muster tut"));
    Description = new QLabel(this);
    Description->setObjectName(QStringLiteral("Description"));
    Description->setWordWrap(true);
    Description->setAccessibleName(QStringLiteral("Beschreibung des Musters"));

    LoadButton = new QPushButton(QStringLiteral("Ins &Feld setzen"), this);
    LoadButton->setObjectName(QStringLiteral("LoadButton"));
    LoadButton->setAccessibleName(QStringLiteral("Muster ins Feld setzen"));
    LoadButton->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(searchLabel, 0, 0);
    layout->addWidget(Search, 0, 1);
    layout->addWidget(Tree, 1, 0, 4, 2);
    layout->addWidget(Preview, 0, 2, 2, 1);
    layout->addWidget(Facts, 2, 2);
    layout->addWidget(Description, 3, 2);
    layout->addWidget(LoadButton, 4, 2, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 2);
    layout->setRowStretch(1, 1);
    setTabOrder(Search, Tree);
    setTabOrder(Tree, Preview);
    setTabOrder(Preview, LoadButton);

    connect(Search, &QLineEdit::textChanged, this, [this](const QString &text) { filter(text); });
    // Return in the search goes on to the patterns found.
    connect(Search, &QLineEdit::returnPressed, Tree, qOverload<>(&QWidget::setFocus));
    connect(Tree, &QTreeWidget::currentItemChanged, this,
            [this] { runGuarded(this, [this] { showSelected(); }); });
    connect(Tree, &QTreeWidget::itemActivated, this, [this] { runGuarded(this, [this] { chooseSelected(); }); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { chooseSelected(); }); });
    resize(760, 520);
}

const CollectionEntry *TPatternLibraryWindow::selectedEntry() const
{
    const QTreeWidgetItem *item = Tree->currentItem();
    if (!item || item->isHidden() || item->data(0, EntryRole).toInt() < 0)
        return nullptr;
    const CollectionKind &kind = m_collection.kinds().at(std::size_t(item->data(0, KindRole).toInt()));
    return &kind.entries.at(std::size_t(item->data(0, EntryRole).toInt()));
}

bool TPatternLibraryWindow::select(const QString &name)
{
    for (int k = 0; k < Tree->topLevelItemCount(); ++k) {
        QTreeWidgetItem *kindItem = Tree->topLevelItem(k);
        for (int e = 0; e < kindItem->childCount(); ++e) {
            QTreeWidgetItem *item = kindItem->child(e);
            if (item->text(0) == name && !item->isHidden()) {
                Tree->setCurrentItem(item);
                return true;
            }
        }
    }
    return false;
}

void TPatternLibraryWindow::filter(const QString &text)
{
    const QString wanted = text.trimmed();
    QTreeWidgetItem *firstShown = nullptr;
    for (int k = 0; k < Tree->topLevelItemCount(); ++k) {
        QTreeWidgetItem *kindItem = Tree->topLevelItem(k);
        const CollectionKind &kind = m_collection.kinds().at(std::size_t(k));
        int shown = 0;
        for (int e = 0; e < kindItem->childCount(); ++e) {
            const CollectionEntry &entry = kind.entries.at(std::size_t(e));
            const bool matches = entry.name.contains(wanted, Qt::CaseInsensitive)
                                 || entry.description.contains(wanted, Qt::CaseInsensitive);
            kindItem->child(e)->setHidden(!matches);
            if (matches) {
                ++shown;
                if (!firstShown)
                    firstShown = kindItem->child(e);
            }
        }
        kindItem->setHidden(shown == 0);
        kindItem->setExpanded(true);
    }
    // The pattern shown stays while the search finds it.
    if (!selectedEntry() && firstShown)
        Tree->setCurrentItem(firstShown);
    else if (!firstShown)
        Tree->setCurrentItem(nullptr);
    showSelected();
}

const PatternFacts &TPatternLibraryWindow::factsOf(const CollectionEntry &entry)
{
    auto known = m_facts.find(&entry);
    if (known == m_facts.end())
        known = m_facts.emplace(&entry, computePatternFacts(entry.pattern, entry.rule)).first;
    return known->second;
}

void TPatternLibraryWindow::showSelected()
{
    const CollectionEntry *entry = selectedEntry();
    LoadButton->setEnabled(entry != nullptr);
    if (!entry) {
        Preview->clear();
        Facts->clear();
        Description->clear();
        return;
    }
    const PatternFacts &facts = factsOf(*entry);
    Preview->showPattern(entry->pattern, entry->rule, previewFieldSize(facts));
    QString factsText = patternFactsText(facts);
    if (entry->rule != LifeRule::conway())
        factsText += QStringLiteral(" (Regel %1)").arg(formatRule(entry->rule));
    Facts->setText(factsText);
    Description->setText(entry->origin.isEmpty() ? entry->description
                                                 : entry->description + QStringLiteral("\n\nHerkunft: ") + entry->origin);
}

void TPatternLibraryWindow::chooseSelected()
{
    if (const CollectionEntry *entry = selectedEntry())
        emit patternChosen(*entry);
}

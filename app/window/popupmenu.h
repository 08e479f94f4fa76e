#pragma once

#include <QMenu>

class QAction;

// The window's popup menu, opened by the right mouse button over the window
// and the surface. Every item is created here, in the order the menu shows
// them; the window binds them to its handlers and takes them into its own
// actions, so that their shortcuts work while the menu is closed. The keys
// come from the shortcut list.
class TPopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TPopupMenu(QWidget *parent = nullptr);

    // The buttons' twins: enabled and disabled together with them.
    QAction *Feldgenerieren2;
    QAction *Start2;
    QAction *Stop2;
    // One generation as a run computes it, without the wait (N).
    QAction *SingleStep;
    // "Tempo": one checkable item per tempo, in the order of AllTempos, and
    // a step faster (+) or slower (−); all of them work during a run.
    QMenu *TempoMenu;
    QList<QAction *> TempoItems;
    QAction *Faster;
    QAction *Slower;

    // The field's history (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z).
    QAction *Undo;
    QAction *Redo;
    // Back to the field before the first generation since the last other
    // change (Ctrl+R).
    QAction *BackToStart;

    // The clipboard (Ctrl+C, Ctrl+V) and "Auswahl": Ctrl+X, Entf, Ctrl+A and
    // the selection's own commands, which need a selection.
    QAction *Copy;
    QAction *Paste;
    QMenu *SelectionMenu;
    QAction *Cut;
    QAction *DeleteSelection;
    QAction *SelectAll;
    QAction *TurnSelection;
    QAction *MirrorSelection;
    QAction *FillSelection;
    QAction *ClearOutsideSelection;
    QAction *SaveSelection;
    QAction *TakeSelectionAsObject;
    // Files: Ctrl+O and Ctrl+Shift+S.
    QAction *OpenPattern;
    // The pattern collection the program carries (Ctrl+B).
    QAction *PatternLibrary;
    QAction *SavePattern;
    QAction *SavePicture;
    QAction *SaveHistory;

    // The objects the field is made of (Ctrl+Shift+O); an experiment series
    // over many fields (Ctrl+Shift+R).
    QAction *CountObjects;
    QAction *RunSeries;

    // The rule dialog, whatever "Conway-Regeln" shows.
    QAction *ChooseRule;

    // Options, checkable, off at start.
    QAction *Torus;
    QAction *StopAtEndState;
    QAction *ShowNextStep;

    // "Großansicht": the field in a window of its own (F11).
    QAction *OpenLargeView;
    // "Großansicht in Projektorfarben": an option of the large view (P).
    QAction *ProjectorColours;

    // The help window (F1).
    QAction *Help;
};

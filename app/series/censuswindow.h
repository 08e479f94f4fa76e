#pragma once

#include "sim/census/fieldcensus.h"
#include "sim/field/cellgrid.h"

#include <QPoint>
#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// "Objekte zählen": the census of the main window's field in a small window
// of its own, and its objects one after the other, marked on the field.
// Objects can be marked only where the field is in its end state already;
// for a field that gets there later the window says when, and what it will
// be made of. The window follows the field: once it is no longer the one
// counted, the window says so, offers "Neu zählen" and marks nothing.
class TCensusWindow : public QWidget
{
    Q_OBJECT

public:
    // How far the look ahead runs a field that has not settled yet.
    static constexpr std::int32_t LookAhead = 10000;

    explicit TCensusWindow(QWidget *parent = nullptr);

    // Shows the census of `field` (n x n): the objects are listed and the
    // first one marked when the field is in its end state.
    void showCensus(const FieldCensus &census, const TCellGrid &field, int cellsPerRow);

    QLabel *Summary;
    // Shown while the field is no longer the one counted.
    QLabel *EarlierField;
    QListWidget *Objects;
    QLabel *Position;
    QPushButton *Previous;
    QPushButton *Next;
    QPushButton *Recount;

    // The field as it is now (n x n): whether it is still the one counted
    // decides what the window says and offers.
    void followField(const TCellGrid &field, int cellsPerRow);
    // True while the field followed last is the one counted.
    bool countsTheField() const { return m_countsTheField; }

    // The object marked, an index into Objects, or -1.
    int markedIndex() const;
    void mark(int index);
    // The cells of the marked object as QPoint(column, row), while the field
    // is the one counted; none otherwise.
    std::vector<QPoint> markedCells(const TCellGrid &field, int cellsPerRow) const;

signals:
    // Another object is marked, or none.
    void markChanged();
    // "Neu zählen".
    void recountRequested();

private:
    void showPosition();

    FieldCensus m_census;
    TCellGrid m_field{};
    int m_cellsPerRow = 0;
    bool m_countsTheField = true;
};

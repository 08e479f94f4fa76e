#pragma once

#include "sim/history/fieldhistory.h"

#include <optional>

// Where "Zum Anfang" goes: the field as it stood before the first generation
// that followed the last change of another kind (an edit, a new, loaded or
// opened field, a step through the history). One state kept aside from the
// history, so that it is reached in one step however many generations came
// since, in constant memory.
class FieldStart
{
public:
    // A change other than a generation: the state before the next
    // generation will be the start.
    void fieldChanged();
    // True when the next generation is the first after a change, so that
    // the state before it is to be kept with keep().
    bool awaitsStart() const { return m_awaitsStart; }
    // Before that generation: the state it leaves.
    void keep(const FieldSnapshot &state);
    // Before every generation, after keep() where it was awaited.
    void generationBegins();

    // The start, while a generation has moved the field away from it;
    // nullptr while the field stands at its start or none was kept.
    const FieldSnapshot *startToGoBackTo() const;
    // The field was put back to its start, which stays the start.
    void wentBack() { m_movedAway = false; }

private:
    std::optional<FieldSnapshot> m_start;
    bool m_awaitsStart = true;
    bool m_movedAway = false;
};

#include "sim/history/fieldstart.h"

void FieldStart::fieldChanged()
{
    m_awaitsStart = true;
    m_movedAway = false;
}

void FieldStart::keep(const FieldSnapshot &state)
{
    m_start = state;
    m_awaitsStart = false;
}

void FieldStart::generationBegins()
{
    // Where the start was not taken, there is none to go back to.
    m_movedAway = !m_awaitsStart && m_start.has_value();
}

const FieldSnapshot *FieldStart::startToGoBackTo() const
{
    return m_movedAway ? &*m_start : nullptr;
}

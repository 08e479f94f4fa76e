/*
 * A rule change moves the old rule, then the new one, to the list's front.
 */
#include "sim/step/recentrules.h"

#include <vector>

void RecentRules::ruleChanged(const LifeRule &left, const LifeRule &taken)
{
    if (left == taken)
        return;
    use(left);
    use(taken);
}

void RecentRules::use(const LifeRule &rule)
{
    std::erase(m_rules, rule);
    m_rules.insert(m_rules.begin(), rule);
    // Each call adds at most one rule, so one removal is enough.
    if (m_rules.size() > Count)
        m_rules.pop_back();
}

#pragma once

#include "sim/step/rule.h"

#include <cstddef>
#include <vector>

// The rules used last, the newest first, each once: what the rule dialog
// offers besides the named rules. Kept for the session only, as every other
// setting of the program.
class RecentRules
{
public:
    static constexpr std::size_t Count = 5;

    // The rule in force changes from `left` to `taken`: both were used.
    void ruleChanged(const LifeRule &left, const LifeRule &taken);

    const std::vector<LifeRule> &rules() const { return m_rules; }

private:
    void use(const LifeRule &rule);

    std::vector<LifeRule> m_rules;
};

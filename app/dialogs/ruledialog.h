#pragma once

#include "sim/step/rule.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

// "Regel wählen": the named rules in a list, then the rules used last, and
// "Eigene Regel" with an edit for any rule in B/S notation. "OK" accepts only a valid rule; a text that
// is no rule keeps the dialog open and says below the edit what is wrong.
class TRuleDialog : public QDialog
{
    Q_OBJECT

public:
    TRuleDialog(const LifeRule &current, const std::vector<LifeRule> &recent, QWidget *parent = nullptr);

    // The rule chosen; valid after the dialog was accepted.
    LifeRule chosenRule() const { return m_chosen; }

    QListWidget *RuleList;
    QLineEdit *OwnRule;
    QLabel *Problem;

    void accept() override;

private:
    // The list row of "Eigene Regel", the last one.
    int ownRuleRow() const;
    void showRowChosen();

    LifeRule m_chosen;
    // The rule of each row before "Eigene Regel".
    std::vector<LifeRule> m_rowRules;
};

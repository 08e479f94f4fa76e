#pragma once

#include "sim/rule.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;

// "Regel wählen": the named rules in a list and "Eigene Regel" with an edit
// for any rule in B/S notation. "OK" accepts only a valid rule; a text that
// is no rule keeps the dialog open and says below the edit what is wrong.
class TRuleDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TRuleDialog(const LifeRule &current, QWidget *parent = nullptr);

    // The rule chosen; valid after the dialog was accepted.
    LifeRule chosenRule() const { return m_chosen; }

    QListWidget *RuleList;
    QLineEdit *OwnRule;
    QLabel *Problem;

    void accept() override;

private:
    // The list row of "Eigene Regel", after the named rules.
    int ownRuleRow() const;
    void showRowChosen();

    LifeRule m_chosen;
};

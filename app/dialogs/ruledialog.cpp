#include "app/dialogs/ruledialog.h"

#include "app/dialogs/problemlabel.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString listCaption(const NamedRule &named)
{
    return QStringLiteral("%1 (%2)").arg(named.name, formatRule(named.rule));
}

QString recentCaption(const LifeRule &rule)
{
    const QString name = ruleName(rule);
    return name.isEmpty() ? QStringLiteral("Zuletzt verwendet: %1").arg(formatRule(rule))
                          : QStringLiteral("Zuletzt verwendet: %1 (%2)").arg(formatRule(rule), name);
}

} // namespace

TRuleDialog::TRuleDialog(const LifeRule &current, const std::vector<LifeRule> &recent, QWidget *parent)
    : QDialog(parent), m_chosen(current)
{
    setObjectName(QStringLiteral("RuleDialog"));
    // F1 here opens the help on this page.
    setProperty("helpPage", QStringLiteral("regeln.html"));
    setWindowTitle(QStringLiteral("Regel wählen"));

    auto *layout = new QVBoxLayout(this);
    auto *introduction = new QLabel(QStringLiteral("Nach welcher Regel sollen die Lebewesen leben? Eine Zelle wird "
                                                   "mit so vielen Nachbarn geboren, wie hinter B stehen, und "
                                                   "überlebt mit so vielen, wie hinter S stehen."),
                                    this);
    introduction->setWordWrap(true);
    layout->addWidget(introduction);

    RuleList = new QListWidget(this);
    RuleList->setObjectName(QStringLiteral("RuleList"));
    RuleList->setAccessibleName(QStringLiteral("Regeln"));
    for (const NamedRule &named : namedRules()) {
        RuleList->addItem(listCaption(named));
        m_rowRules.push_back(named.rule);
    }
    for (const LifeRule &rule : recent) {
        RuleList->addItem(recentCaption(rule));
        m_rowRules.push_back(rule);
    }
    RuleList->addItem(QStringLiteral("Eigene Regel"));
    layout->addWidget(RuleList);

    OwnRule = new QLineEdit(formatRule(current), this);
    OwnRule->setObjectName(QStringLiteral("OwnRule"));
    OwnRule->setPlaceholderText(QStringLiteral("z. B. B36/S23"));
    OwnRule->setAccessibleName(QStringLiteral("Eigene Regel"));
    OwnRule->setAccessibleDescription(QStringLiteral("In B/S-Schreibweise, z. B. B36/S23"));
    layout->addWidget(OwnRule);

    Problem = newProblemLabel(this);
    layout->addWidget(Problem);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TRuleDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TRuleDialog::reject);
    layout->addWidget(buttons);

    const auto found = std::find(m_rowRules.begin(), m_rowRules.end(), current);
    RuleList->setCurrentRow(static_cast<int>(found - m_rowRules.begin()));
    showRowChosen();

    connect(RuleList, &QListWidget::currentRowChanged, this, &TRuleDialog::showRowChosen);
    connect(RuleList, &QListWidget::itemDoubleClicked, this, &TRuleDialog::accept);
    // Typing a rule means one's own rule.
    connect(OwnRule, &QLineEdit::textEdited, this, [this] {
        RuleList->setCurrentRow(ownRuleRow());
        Problem->clear();
    });
}

int TRuleDialog::ownRuleRow() const
{
    return static_cast<int>(m_rowRules.size());
}

void TRuleDialog::showRowChosen()
{
    const int row = RuleList->currentRow();
    if (row >= 0 && row < ownRuleRow())
        OwnRule->setText(formatRule(m_rowRules[static_cast<std::size_t>(row)]));
    Problem->clear();
}

void TRuleDialog::accept()
{
    QString problem;
    const std::optional<LifeRule> rule = parseRule(OwnRule->text(), &problem);
    if (!rule) {
        Problem->setText(problem + QLatin1Char('.'));
        OwnRule->setFocus();
        return;
    }
    m_chosen = *rule;
    QDialog::accept();
}

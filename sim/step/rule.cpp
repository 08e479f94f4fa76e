#include "sim/step/rule.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct Side
{
    QChar letter; // as typed: 'B', 'S' in either case, another letter, or none
    QString digits;

    bool is(char upper) const { return letter.toUpper() == QLatin1Char(upper); }
};

Side splitSide(const QString &text)
{
    const QString side = text.trimmed();
    if (!side.isEmpty() && side.front().isLetter())
        return {side.front(), side.mid(1).trimmed()};
    return {QChar(), side};
}

QString foreignCharacterMessage(QChar character)
{
    return QStringLiteral("Das Zeichen '%1' gehört nicht in eine Regel; erlaubt sind B, S, die Ziffern 0 bis 8 "
                          "und ein Schrägstrich")
        .arg(character);
}

// The neighbour counts a side names, or nothing with the reason in `error`.
std::optional<std::uint16_t> neighbourMask(const QString &digits, QString *error)
{
    std::uint16_t mask = 0;
    for (const QChar character : digits) {
        if (character >= QLatin1Char('0') && character <= QLatin1Char('8')) {
            mask |= static_cast<std::uint16_t>(1u << (character.unicode() - '0'));
        } else if (character == QLatin1Char('9')) {
            if (error)
                *error = QStringLiteral("Die Ziffer 9 ist keine Nachbarzahl (0 bis 8)");
            return std::nullopt;
        } else {
            if (error)
                *error = foreignCharacterMessage(character);
            return std::nullopt;
        }
    }
    return mask;
}

std::optional<LifeRule> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

QString digitsOf(std::uint16_t mask)
{
    QString digits;
    for (int count = 0; count <= 8; ++count) {
        if ((mask >> count) & 1u)
            digits += QChar(QLatin1Char(static_cast<char>('0' + count)));
    }
    return digits;
}

// The family of a rule that is not of the B/S kind but of another kind
// that Golly and other programs know, or an empty text.
QString otherRuleFamily(const QString &text)
{
    const QString rule = text.trimmed();
    if (rule.compare(QLatin1String("WireWorld"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("WireWorld");
    // "R2,C0,M1,S2..3,B3..3": range, states, middle cell, survival, birth.
    static const QRegularExpression largerThanLife(QStringLiteral("^R\\d+,C\\d+"),
                                                   QRegularExpression::CaseInsensitiveOption);
    if (largerThanLife.match(rule).hasMatch())
        return QStringLiteral("Larger than Life");
    // "B2/S/3", "12/34/3", "B34/S12/C3": a third part with the number of states.
    static const QRegularExpression generations(QStringLiteral("^[^/]*/[^/]*/\\s*[CG]?\\d+\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (generations.match(rule).hasMatch())
        return QStringLiteral("Generations");
    // Neighbour counts with letters for the neighbours' places: "B2-a/S12",
    // "B2ae3aeijr/S23-a4itz".
    static const QRegularExpression nonTotalisticSide(
        QStringLiteral("^\\s*[BS]?(\\d(-?[cekainyqjrtwz]+)?)*\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression letterAfterDigit(QStringLiteral("\\d-?[cekainyqjrtwz]"));
    const QStringList sides = rule.split(QLatin1Char('/'));
    if (sides.size() == 2 && letterAfterDigit.match(rule).hasMatch()
        && nonTotalisticSide.match(sides[0]).hasMatch() && nonTotalisticSide.match(sides[1]).hasMatch()) {
        return QStringLiteral("nicht-totalistisch");
    }
    return {};
}

// A rule in the B/S notation (either order, or the older "23/3"), or
// nothing with the reason in `error`.
std::optional<LifeRule> parseBirthSurvival(const QString &text, QString *error)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2) {
        return fail(error, QStringLiteral("Eine Regel hat genau einen Schrägstrich zwischen Geburt und "
                                          "Überleben, etwa B3/S23"));
    }
    const Side first = splitSide(parts[0]);
    const Side second = splitSide(parts[1]);

    const Side *birth = nullptr;
    const Side *survival = nullptr;
    if (first.letter.isNull() && second.letter.isNull()) {
        // The older notation names survival first: "23/3" is B3/S23.
        survival = &first;
        birth = &second;
    } else if (first.is('B') && second.is('S')) {
        birth = &first;
        survival = &second;
    } else if (first.is('S') && second.is('B')) {
        survival = &first;
        birth = &second;
    } else {
        for (const Side *side : {&first, &second}) {
            if (!side->letter.isNull() && !side->is('B') && !side->is('S')) {
                return fail(error, foreignCharacterMessage(side->letter));
            }
        }
        return fail(error, QStringLiteral("Eine Regel nennt Geburt (B) und Überleben (S), etwa B3/S23"));
    }

    const std::optional<std::uint16_t> birthMask = neighbourMask(birth->digits, error);
    if (!birthMask)
        return std::nullopt;
    const std::optional<std::uint16_t> survivalMask = neighbourMask(survival->digits, error);
    if (!survivalMask)
        return std::nullopt;
    return LifeRule{*birthMask, *survivalMask};
}

} // namespace

std::optional<LifeRule> parseRule(const QString &text, QString *error)
{
    if (text.trimmed().isEmpty())
        return fail(error, QStringLiteral("Es ist keine Regel angegeben"));
    // No rule of another family reads as a B/S rule, so those families are
    // looked for only when the B/S reading fails, for a better message; the
    // program's own rules, read at start, need no pattern matching then.
    QString notBirthSurvival;
    if (std::optional<LifeRule> rule = parseBirthSurvival(text, &notBirthSurvival))
        return rule;
    if (const QString family = otherRuleFamily(text); !family.isEmpty())
        return fail(error, QStringLiteral("Regeln der Art '%1' kann Cellwright nicht rechnen").arg(family));
    return fail(error, notBirthSurvival);
}

QString formatRule(const LifeRule &rule)
{
    return QStringLiteral("B%1/S%2").arg(digitsOf(rule.birth), digitsOf(rule.survival));
}

const std::vector<NamedRule> &namedRules()
{
    static const std::vector<NamedRule> rules = [] {
        std::vector<NamedRule> named;
        const std::pair<const char *, const char *> table[] = {
            {"Conway", "B3/S23"},
            {"HighLife", "B36/S23"},
            {"Seeds", "B2/S"},
            {"Day & Night", "B3678/S34678"},
            {"Leben ohne Tod", "B3/S012345678"},
            {"2x2", "B36/S125"},
            {"Labyrinth", "B3/S12345"},
            {"Replikator", "B1357/S1357"},
            {"Morley", "B368/S245"},
        };
        for (const auto &[name, notation] : table)
            named.push_back({QString::fromUtf8(name), *parseRule(QLatin1String(notation))});
        return named;
    }();
    return rules;
}

QString ruleName(const LifeRule &rule)
{
    for (const NamedRule &named : namedRules()) {
        if (named.rule == rule)
            return named.name;
    }
    return {};
}

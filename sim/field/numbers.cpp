#include "sim/field/numbers.h"

#include "sim/field/errors.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace numbers {

namespace {

[[noreturn]] void rejectInteger(const QString &text)
{
    throw ConversionError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
}

int digitValue(QChar ch, int base)
{
    const char16_t c = ch.unicode();
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < base ? value : -1;
}

} // namespace

std::int32_t strToInt(const QString &text)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    int base = 10;
    if (i < length && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < length && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }

    if (i == length)
        rejectInteger(text);

    // The magnitude may reach 2^31 only for a negative number.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (; i < length; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            rejectInteger(text);
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            rejectInteger(text);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int64_t roundHalfEven(double value)
{
    // std::nearbyint rounds in the current rounding mode, which is
    // round-to-nearest-even unless someone changed it; do not depend on that.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double result = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        result = floor + 1.0;
    return static_cast<std::int64_t>(result);
}

double divide(double a, double b)
{
    if (b == 0.0)
        throw DivisionByZeroError(QStringLiteral("Gleitkommadivision durch Null"));
    return a / b;
}

QString formatGeneral(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0.0)
        return QStringLiteral("0");

    // "d.dddddddddddddde-XXX": 15 significant digits, correctly rounded, made
    // without the C library's locale (whose decimal separator Qt sets from
    // the environment).
    char buffer[32];
    const char *const end
        = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14).ptr;
    const char *const e = std::find(static_cast<const char *>(buffer), end, 'e');
    QString digits;
    for (const char *p = buffer; p != e; ++p) {
        if (*p != '.')
            digits += QLatin1Char(*p);
    }
    // The exponent has a sign, which std::from_chars takes only as '-'.
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString result = value < 0 ? QStringLiteral("-") : QString();
    if (exponent < -5 || exponent >= 15) {
        result += digits[0];
        if (digits.size() > 1)
            result += decimalSeparator + digits.mid(1);
        result += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        result += QLatin1Char('0') + QString(decimalSeparator) + QString(-exponent - 1, u'0') + digits;
    } else {
        const qsizetype integerDigits = exponent + 1;
        if (digits.size() <= integerDigits) {
            result += digits + QString(integerDigits - digits.size(), u'0');
        } else {
            result += digits.left(integerDigits) + decimalSeparator + digits.mid(integerDigits);
        }
    }
    return result;
}

QString formatGeneral(double value)
{
    return formatGeneral(value, QLocale::system().decimalPoint().front());
}

QString escapeNonText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        qsizetype length = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        switch (QChar::category(code)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            shown += (code <= 0xff ? QStringLiteral("\\x") : QStringLiteral("\\u"))
                + QString::number(uint(code), 16).toUpper().rightJustified(code <= 0xff ? 2 : 4, QLatin1Char('0'));
            break;
        default:
            shown += QStringView(text).mid(i, length);
        }
        i += length - 1;
    }
    return shown;
}

QString errorDisplayText(const QString &message)
{
    const QString shown = escapeNonText(message);
    if (!message.isEmpty() && message.back() > u'.')
        return shown + QLatin1Char('.');
    return shown;
}

} // namespace numbers

#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

// Number conversions with the exact rules the program's texts rely on.
namespace numbers {

// Converts a text to a signed 32-bit number. Accepted: leading blanks, an
// optional sign, then decimal digits, or hexadecimal digits after "$", "x",
// "X", "0x" or "0X". Everything else (an empty text, a trailing blank, a value
// outside the signed 32-bit range) throws ConversionError with the message
// "'<text>' ist kein gültiger Integerwert".
std::int32_t strToInt(const QString &text);

// The nearest integer; a value exactly halfway goes to the even neighbour.
std::int64_t roundHalfEven(double value);

// a / b in floating point; throws DivisionByZeroError when b is zero.
double divide(double a, double b);

// The general floating-point format: at most 15 significant digits, trailing
// zeros dropped, fixed notation for magnitudes from 1e-5 up to below 1e15 and
// scientific notation ("1,5E-7", "1E20") otherwise. The C library's locale
// plays no part.
QString formatGeneral(double value, QChar decimalSeparator);

// formatGeneral with the decimal separator of the user's locale (the system
// locale, as the environment names it).
QString formatGeneral(double value);

// The text with every character that is not text shown as an escape, so
// that no box glyph or invisible character stands in a message: control and
// format characters, surrogates without their pair, private-use and
// unassigned code points become "\xHH" (up to U+00FF) or "\uHHHH".
QString escapeNonText(const QString &text);

// The text the error display shows for a message: escapeNonText, and a full
// stop appended when the message's last character comes after "." in
// character-code order.
QString errorDisplayText(const QString &message);

} // namespace numbers

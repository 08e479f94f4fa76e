#pragma once

#include <QChar>
#include <QLocale>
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

// Every number the program shows in a window follows one rule, the one the
// main window's read-outs have always followed: the decimal separator of the
// user's locale (the system locale, as the environment names it: a comma
// under German settings, a point under English ones), and digits never
// grouped. A thousands separator would be the decimal separator of the other
// half of the users ("10.000" reads as ten on an English desktop, "10,000"
// on a German one); an ungrouped number reads the same on every desktop.
// Files and terminal output that scripts read are not shown numbers: they
// keep their own fixed formats.

// The user's decimal separator.
QChar decimalSeparator();

// formatGeneral with the user's decimal separator: the main window's
// population read-out.
QString formatGeneral(double value);

// A whole number, never grouped: "10000", "-3".
QString formatCount(qint64 value);

// A number rounded half to even to exactly `decimals` digits (0..9) after
// the user's decimal separator: "0,0" (1 decimal), "12,35" (2 decimals).
QString formatFixed(double value, int decimals);

// A number rounded half to even to `decimals` digits (0..9), trailing zeros
// dropped, in the general format: "33,32", "40" (2 decimals).
QString formatRounded(double value, int decimals);

// The locale for Qt's own widgets that show numbers (spin boxes, item
// views): the user's, with its group separator left out.
QLocale shownNumberLocale();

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

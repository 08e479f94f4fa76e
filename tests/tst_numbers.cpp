/*
 * Pins down in Qt Test tables how the numbers functions turn text into integers, round, divide and
 * format doubles, and prepare error messages for display. Each table slot fills rows that the slot
 * of the same name without _data then fetches by column name, once per row. Failed conversions and
 * divisions are expected as exceptions, whose German messages are compared word for word. The
 * parsing and formatting tests are also handed by name to verifyInLocale(), so their expectations
 * must not depend on one decimal separator.
 */
#include "reallocale.h"
#include "sim/field/errors.h"
#include "sim/field/numbers.h"

#include <QTest>

#include <limits>

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void strToIntAccepts_data();
    void strToIntAccepts();
    void strToIntRejects_data();
    void strToIntRejects();
    void roundHalfEven_data();
    void roundHalfEven();
    void formatGeneral_data();
    void formatGeneral();
    void formatGeneralInTheUsersLocale_data();
    void formatGeneralInTheUsersLocale();
    void numbersInEveryLocale_data();
    void numbersInEveryLocale();
    void divisionByZero();
    void errorDisplayText_data();
    void errorDisplayText();
};

void TestNumbers::initTestCase()
{
    REQUIRE_REAL_LOCALE();
}

void TestNumbers::strToIntAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << "50" << 50;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("leading blanks") << "   50" << 50;
    QTest::newRow("plus sign") << "+12" << 12;
    QTest::newRow("minus sign") << "-5" << -5;
    QTest::newRow("blanks then sign") << "  -3" << -3;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("dollar hex") << "$64" << 100;
    QTest::newRow("x hex") << "x1F" << 31;
    QTest::newRow("X hex lower digits") << "Xff" << 255;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex") << "0X7fffffff" << std::numeric_limits<int>::max();
    QTest::newRow("negative hex") << "-$10" << -16;
    QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
    // The range applies to the signed value: hexadecimal 80000000 is 2147483648, one above the
    // largest int, but with the minus sign it is exactly the smallest. The same digits without the
    // sign are among the rejected texts.
    QTest::newRow("smallest hex") << "-$80000000" << std::numeric_limits<int>::min();
}

void TestNumbers::strToIntAccepts()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(numbers::strToInt(text), expected);
}

void TestNumbers::strToIntRejects_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("trailing blank") << "50 ";
    QTest::newRow("letters") << "abc";
    QTest::newRow("digits then letter") << "5a";
    QTest::newRow("sign only") << "-";
    QTest::newRow("two signs") << "--5";
    QTest::newRow("blank after sign") << "- 5";
    QTest::newRow("dollar only") << "$";
    QTest::newRow("0x only") << "0x";
    QTest::newRow("hex digit in decimal") << "1F";
    QTest::newRow("bad hex digit") << "$1G";
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("decimal comma") << "1,5";
    QTest::newRow("tab before") << "\t5";
    QTest::newRow("above range") << "2147483648";
    QTest::newRow("below range") << "-2147483649";
    QTest::newRow("hex above range") << "$80000000";
    QTest::newRow("huge") << "99999999999999999999";
    // Unicode classes this character as a decimal digit with the value 5, so a check by
    // QChar::isDigit() would let it through; only ASCII digits may count.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0665");
}

void TestNumbers::strToIntRejects()
{
    QFETCH(QString, text);
    try {
        numbers::strToInt(text);
        QFAIL("the text was accepted");
    } catch (const ConversionError &error) {
        // The message has to quote the input unchanged, surrounding blanks and tabs included, so
        // "50 " appears with its trailing blank inside the apostrophes.
        QCOMPARE(error.message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    }
}

void TestNumbers::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");

    // An exact half goes to the even neighbour: 62.5 lies between 62 and 63 and gives 62. The
    // qint64 casts are needed because Qt Test requires a value's type to match its column's, and a
    // bare literal is an int.
    QTest::newRow("62.5 down to even") << 62.5 << qint64(62);
    QTest::newRow("12.5 down to even") << 12.5 << qint64(12);
    QTest::newRow("0.5 down to zero") << 0.5 << qint64(0);
    // The only positive half here that goes up, since 2 is its even neighbour. Without this row,
    // rounding halves toward zero would pass the whole table.
    QTest::newRow("1.5 up to even") << 1.5 << qint64(2);
    QTest::newRow("2.5 down to even") << 2.5 << qint64(2);
    QTest::newRow("4.5 down to even") << 4.5 << qint64(4);
    QTest::newRow("below half") << 5.49 << qint64(5);
    QTest::newRow("above half") << 0.51 << qint64(1);
    QTest::newRow("166.67") << 500.0 / 3 << qint64(167);
    QTest::newRow("100/9") << 100.0 / 9 << qint64(11);
    QTest::newRow("negative half") << -2.5 << qint64(-2);
    QTest::newRow("negative") << -2.6 << qint64(-3);
    QTest::newRow("whole") << 500.0 << qint64(500);
}

void TestNumbers::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(numbers::roundHalfEven(value), expected);
}

void TestNumbers::formatGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("half") << 12.5 << "12,5";
    QTest::newRow("hundred ninths") << 100.0 / 9 << "11,1111111111111";
    QTest::newRow("whole") << 50.0 << "50";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("two thirds") << 200.0 / 3 << "66,6666666666667";
    QTest::newRow("0.04") << 0.04 << "0,04";
    QTest::newRow("smallest fixed") << 0.00001 << "0,00001";
    QTest::newRow("below fixed") << 0.000001 << "1E-6";
    QTest::newRow("scientific with digits") << 0.00000125 << "1,25E-6";
    QTest::newRow("largest fixed") << 123456789012345.0 << "123456789012345";
    // Fixed notation ends where the whole part needs more than 15 digits: 123456789012345 has 15
    // and stays fixed, 1e15 has 16 and switches. At the small end 0.00001 is still fixed and
    // 0.000001 is not.
    QTest::newRow("too large for fixed") << 1e15 << "1E15";
    // The first 15 digits are 1.23456789012345 and the next is 6, so the last kept digit rounds up
    // to 6.
    QTest::newRow("rounded to 15 digits") << 1234567890123456789.0 << "1,23456789012346E18";
    QTest::newRow("negative") << -12.5 << "-12,5";
    QTest::newRow("four ninths") << 400.0 / 9 << "44,4444444444444";
    QTest::newRow("a third") << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("1e-7") << 1e-7 << "1E-7";
    QTest::newRow("largest double") << 1.7976931348623157e308 << "1,79769313486232E308";
    QTest::newRow("smallest subnormal") << 4.9406564584124654e-324 << "4,94065645841247E-324";
}

void TestNumbers::formatGeneral()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(numbers::formatGeneral(value, QLatin1Char(',')), expected);
}

void TestNumbers::formatGeneralInTheUsersLocale_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("comma");
    QTest::addColumn<QString>("point");

    QTest::newRow("0") << 0.0 << "0" << "0";
    QTest::newRow("50") << 50.0 << "50" << "50";
    QTest::newRow("12.5") << 12.5 << "12,5" << "12.5";
    QTest::newRow("44.4...") << 400.0 / 9 << "44,4444444444444" << "44.4444444444444";
    QTest::newRow("1/3") << 1.0 / 3 << "0,333333333333333" << "0.333333333333333";
    QTest::newRow("100") << 100.0 << "100" << "100";
    QTest::newRow("1e-7") << 1e-7 << "1E-7" << "1E-7";
    QTest::newRow("1.25e-7") << 1.25e-7 << "1,25E-7" << "1.25E-7";
    QTest::newRow("1e15") << 1e15 << "1E15" << "1E15";
}

void TestNumbers::formatGeneralInTheUsersLocale()
{
    QFETCH(double, value);
    QFETCH(QString, comma);
    QFETCH(QString, point);
    // Called without a separator, the result follows the user's locale, so each row carries both
    // spellings. They are equal where no separator appears, as in 50 or 1E15.
    QCOMPARE(numbers::formatGeneral(value), forUsersSeparator(comma, point));
}

void TestNumbers::numbersInEveryLocale_data()
{
    addUsersLocales();
}

void TestNumbers::numbersInEveryLocale()
{
    QFETCH(QString, locale);
    // The functions are named by strings, which the compiler does not check: after renaming one of
    // these slots, change its name here too.
    verifyInLocale(locale, {QStringLiteral("formatGeneral"), QStringLiteral("formatGeneralInTheUsersLocale"),
                            QStringLiteral("strToIntAccepts"), QStringLiteral("strToIntRejects")});
}

void TestNumbers::divisionByZero()
{
    QCOMPARE(numbers::divide(500, 8), 62.5);
    try {
        numbers::divide(500, 0);
        QFAIL("no error for a zero divisor");
    } catch (const DivisionByZeroError &error) {
        QCOMPARE(error.message(), QStringLiteral("Gleitkommadivision durch Null"));
    }
}

void TestNumbers::errorDisplayText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // The expected texts fit one rule: a full stop is added when the message's last character has
    // a code above that of the full stop itself. Letters, digits and the question mark lie above
    // it; the blank, exclamation mark and apostrophe lie below. An empty message stays empty.
    QTest::newRow("letter") << "Datei nicht gefunden" << "Datei nicht gefunden.";
    QTest::newRow("digit") << "E/A-Fehler 5" << "E/A-Fehler 5.";
    QTest::newRow("question mark") << "Warum?" << "Warum?.";
    QTest::newRow("quote") << "'abc' ist kein gültiger Integerwert" << "'abc' ist kein gültiger Integerwert.";
    QTest::newRow("apostrophe last") << "'x'" << "'x'";
    QTest::newRow("full stop") << "Fertig." << "Fertig.";
    QTest::newRow("exclamation") << "Achtung!" << "Achtung!";
    QTest::newRow("blank") << "Text " << "Text ";
    QTest::newRow("empty") << "" << "";

    // What is not text shows as an escape, never as a box or not at all.
    QTest::newRow("NUL in a row") << QStringLiteral("Zeile 60, Spalte 50: '%1' ist kein gültiger Integerwert")
                                         .arg(QChar(0))
                                  << "Zeile 60, Spalte 50: '\\x00' ist kein gültiger Integerwert.";
    QTest::newRow("line ends") << "'50\r\n1\n'" << "'50\\x0D\\x0A1\\x0A'";
    // The literal is split because b and c are hexadecimal digits and would otherwise be read as
    // part of the escape before them.
    QTest::newRow("Ctrl-Z, DEL and a C1 control") << "a\x1a" "b\x7f" "c\u0085" << "a\\x1Ab\\x7Fc\\x85.";
    QTest::newRow("Latin-1 and umlauts stay") << "'\u00e4\u00ff\u00a0'" << "'\u00e4\u00ff\u00a0'";
    QTest::newRow("direction override") << "x\u202ey" << "x\\u202Ey.";
    QTest::newRow("private use") << "\ue000" << "\\uE000.";
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << "\\uD800.";
    QTest::newRow("emoji stays") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600.");
    // The message ends in character 1, below the full stop, so none is added. Deciding by the
    // escaped text, which ends in the digit 1, would wrongly add one.
    QTest::newRow("control last: the rule looks at the message") << "Text\x01" << "Text\\x01";
}

void TestNumbers::errorDisplayText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(numbers::errorDisplayText(message), shown);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"

#include "view/colournames.h"

#include <QTest>

// The German names a screen reader gives the colours.
class TestColourNames : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
};

void TestColourNames::names_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("name");

    // The start colours of the window and the cell states.
    QTest::newRow("window") << toQColor(DefaultWindowColour) << "Mittelblau";
    QTest::newRow("empty") << toQColor(DefaultStateColours[0]) << "Blau";
    QTest::newRow("alive") << toQColor(DefaultStateColours[1]) << "Grün";
    QTest::newRow("oil") << toQColor(DefaultStateColours[2]) << "Schwarz";
    QTest::newRow("tornado") << toQColor(DefaultStateColours[3]) << "Silber";
    QTest::newRow("meltdown") << toQColor(DefaultStateColours[4]) << "Rot";
    QTest::newRow("white") << QColor(255, 255, 255) << "Weiß";
    // Colours without a name: the nearest one and the value, two hex digits a channel.
    QTest::newRow("nearly green") << QColor(0x10, 0xA0, 0x20) << "etwa Grün (#10A020)";
    QTest::newRow("nearly black") << QColor(1, 2, 3) << "etwa Schwarz (#010203)";
    QTest::newRow("nearly white") << QColor(0xF8, 0xF8, 0xF0) << "etwa Weiß (#F8F8F0)";
    QTest::newRow("dark red") << QColor(0x90, 0x08, 0x08) << "etwa Kastanienbraun (#900808)";
}

void TestColourNames::names()
{
    QFETCH(QColor, colour);
    QFETCH(QString, name);
    QCOMPARE(colourName(fromQColor(colour)), name);
}

QTEST_MAIN(TestColourNames)
#include "tst_colournames.moc"

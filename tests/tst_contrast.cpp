#include "view/contrast.h"

#include <QTest>

// Contrast of text on the window colour, by the WCAG 2 formulas.
class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void luminanceAndRatioAtTheEnds();
    void readableTextColour_data();
    void readableTextColour();
};

void TestContrast::luminanceAndRatioAtTheEnds()
{
    QCOMPARE(relativeLuminance(0x000000), 0.0);
    QCOMPARE(relativeLuminance(0xFFFFFF), 1.0);
    QCOMPARE(contrastRatio(0x000000, 0xFFFFFF), 21.0);
    QCOMPARE(contrastRatio(0xFFFFFF, 0x000000), 21.0);
    QCOMPARE(contrastRatio(DefaultWindowColour, DefaultWindowColour), 1.0);
    // Green is the brightest channel, blue the darkest (0x00BBGGRR).
    QVERIFY(relativeLuminance(0x00FF00) > relativeLuminance(0x0000FF));
    QVERIFY(relativeLuminance(0x0000FF) > relativeLuminance(0xFF0000));
    // Mid grey, 0x77: the linear-light value, not the byte's share.
    QVERIFY(qAbs(relativeLuminance(0x777777) - 0.1845) < 0.0005);
}

void TestContrast::readableTextColour_data()
{
    QTest::addColumn<TColor>("window");
    QTest::addColumn<TColor>("text");
    QTest::addColumn<double>("atLeast");

    // The live colour on the window's medium blue had 1.05 : 1.
    QTest::newRow("medium blue window") << DefaultWindowColour << TColor(0xFFFFFF) << 4.5;
    QTest::newRow("light window") << TColor(0xE0F0F8) << TColor(0x000000) << 15.0;
    QTest::newRow("white window") << TColor(0xFFFFFF) << TColor(0x000000) << 21.0;
    QTest::newRow("black window") << TColor(0x000000) << TColor(0xFFFFFF) << 21.0;
    QTest::newRow("green window") << clGreen << TColor(0xFFFFFF) << 5.0;
    QTest::newRow("silver window") << clSilver << TColor(0x000000) << 10.0;
}

void TestContrast::readableTextColour()
{
    QFETCH(TColor, window);
    QFETCH(TColor, text);
    QFETCH(double, atLeast);
    QCOMPARE(::readableTextColour(window), text);
    QVERIFY2(contrastRatio(text, window) >= atLeast, qPrintable(QString::number(contrastRatio(text, window))));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"

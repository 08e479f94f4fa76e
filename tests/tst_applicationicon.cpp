#include "app/program/applicationicon.h"

#include <QImage>
#include <QTest>

// The icon built into the program: every size the icon theme has, each the
// glider picture.
class TestApplicationIcon : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowSize_data();
    void everyWindowSize();
};

void TestApplicationIcon::everyWindowSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48, 64}) {
        QTest::addRow("%dx%d", size, size) << size;
    }
}

void TestApplicationIcon::everyWindowSize()
{
    QFETCH(int, size);
    const QIcon icon = applicationIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // The glider's lowest row, three live cells across the middle of the
    // third of five rows, and a dead cell below them.
    const auto at = [&](double x, double y) { return image.pixelColor(int(x * size), int(y * size)); };
    for (const double x : {0.34, 0.5, 0.65}) {
        QVERIFY2(at(x, 0.49).green() > 180, qPrintable(at(x, 0.49).name()));
    }
    QVERIFY2(at(0.5, 0.65).green() < 100, qPrintable(at(0.5, 0.65).name()));
}

QTEST_MAIN(TestApplicationIcon)
#include "tst_applicationicon.moc"

#include "app/window/tform1.h"
#include "app/window/windowplacement.h"

#include <QScreen>
#include <QTest>

// Where windows open: the placement on its own, and the main window on
// the screen at the scale factor the test runs with (QT_SCALE_FACTOR; the
// build runs this test at 1, 1.5 and 2 on a 1280 x 1024 screen too).
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void mainWindowOnTheScreen();
};

void TestWindowPlacement::placement_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("preferred");
    QTest::addColumn<QPoint>("placed");

    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("fits where preferred") << QSize(862, 600) << screen << QPoint(209, 100) << QPoint(209, 100);
    QTest::newRow("off the left and top") << QSize(862, 600) << screen << QPoint(-50, -20) << QPoint(0, 0);
    QTest::newRow("off the right and bottom") << QSize(862, 600) << screen << QPoint(500, 300) << QPoint(418, 200);
    QTest::newRow("exactly the area") << QSize(1280, 800) << screen << QPoint(-1, 3) << QPoint(0, 0);
    // A panel at the top and one at the left of a screen beside another.
    const QRect panels(1300, 32, 1000, 700);
    QTest::newRow("panels") << QSize(862, 600) << panels << QPoint(1200, 0) << QPoint(1300, 32);
    QTest::newRow("panels, right edge") << QSize(862, 600) << panels << QPoint(1900, 200) << QPoint(1438, 132);
    // Too large: the top-left corner of the area, along each side where it
    // does not fit; centred as preferred along the other.
    QTest::newRow("too wide") << QSize(862, 572) << QRect(0, 0, 853, 682) << QPoint(-5, 55) << QPoint(0, 55);
    QTest::newRow("too high") << QSize(800, 900) << QRect(0, 0, 1280, 800) << QPoint(240, -50) << QPoint(240, 0);
    QTest::newRow("too large") << QSize(862, 572) << QRect(0, 0, 640, 512) << QPoint(-111, -30) << QPoint(0, 0);
}

void TestWindowPlacement::placement()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, preferred);
    QFETCH(QPoint, placed);
    QCOMPARE(placeWindow(frame, available, preferred), placed);
}

void TestWindowPlacement::mainWindowOnTheScreen()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect available = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    const QString where = QStringLiteral("frame %1,%2 %3x%4 on %5x%6 at scale %7")
                              .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                              .arg(available.width()).arg(available.height())
                              .arg(form.devicePixelRatio());
    // Its top-left corner, with the title bar, always on the screen.
    QVERIFY2(available.contains(frame.topLeft()), qPrintable(where));
    if (frame.width() <= available.width())
        QVERIFY2(frame.left() >= available.left() && frame.right() <= available.right(), qPrintable(where));
    else
        QVERIFY2(frame.left() == available.left(), qPrintable(where));
    if (frame.height() <= available.height())
        QVERIFY2(frame.top() >= available.top() && frame.bottom() <= available.bottom(), qPrintable(where));
    else
        QVERIFY2(frame.top() == available.top(), qPrintable(where));
    // Centred where it fits, as far as the frame's borders, which are not
    // known before the window is first shown, let it be.
    const int borderWidth = frame.width() - form.width();
    const int borderHeight = frame.height() - form.height();
    if (available.contains(frame))
        QVERIFY2(qAbs(frame.center().x() - available.center().x()) <= borderWidth / 2 + 1
                     && qAbs(frame.center().y() - available.center().y()) <= borderHeight / 2 + 1,
                 qPrintable(where));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"

#include "app/window/statusbar.h"

#include <QLabel>
#include <QTest>

// The status bar's panels: a text longer than its panel is cut after a whole
// word, never inside one, and given whole as the panel's tool tip.
class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void longTextsAreCutAfterAWord_data();
    void longTextsAreCutAfterAWord();
    void widerPanelShowsTheWholeTextAgain();
};

void TestStatusBar::longTextsAreCutAfterAWord_data()
{
    QTest::addColumn<int>("firstPanelWidth");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");

    QTest::newRow("short") << 300 << QStringLiteral("Ein Tornado hat weite Landstriche verwüstet!") << true;
    QTest::newRow("a hint longer than the panel")
        << 300
        << QStringLiteral("Geben Sie hier an, wie viele Generationen der Lebewesen durchgerechnet werden sollen. "
                          "(0=unendlich/bis Abbruch)")
        << false;
    QTest::newRow("one long word") << 60 << QStringLiteral("Gleitkommadivisionsfehlermeldung") << false;
}

void TestStatusBar::longTextsAreCutAfterAWord()
{
    QFETCH(int, firstPanelWidth);
    QFETCH(QString, text);
    QFETCH(bool, whole);

    TStatusBar bar(firstPanelWidth);
    bar.resize(firstPanelWidth + 200, 19);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setPanelText(0, text);
    QCOMPARE(bar.panelText(0), text);
    const QString shown = bar.shownPanelText(0);
    const auto *panel = bar.findChildren<QLabel *>().constFirst();
    QVERIFY(panel->fontMetrics().horizontalAdvance(shown) <= panel->contentsRect().width());
    if (whole) {
        QCOMPARE(shown, text);
        QCOMPARE(panel->toolTip(), QString());
        return;
    }
    QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
    const QString kept = shown.chopped(1);
    // Whole words: what is kept is the text up to a blank, or nothing.
    QVERIFY2(kept.isEmpty() || (text.startsWith(kept) && text.at(kept.size()) == u' '), qPrintable(shown));
    QCOMPARE(panel->toolTip(), text);
}

void TestStatusBar::widerPanelShowsTheWholeTextAgain()
{
    const QString text = QStringLiteral("Die rechte Maustaste (oder Umschalt+F10) öffnet das Menü mit allen Befehlen, "
                                        "F1 die Hilfe.");
    TStatusBar bar(100);
    bar.resize(300, 19);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setPanelText(1, text);
    QVERIFY(bar.shownPanelText(1) != text);
    bar.resize(1200, 19);
    QTRY_COMPARE(bar.shownPanelText(1), text);
}

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"

#include "app/window/reportlink.h"
#include "app/window/tform1.h"
#include "formtesting.h"
#include "gridtext.h"
#include "modalboxanswerer.h"
#include "view/paintbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <memory>

// "Feld generieren": the random field from the start values, the messages
// for bad start values and the offer of an e-mail report.
class TestFormGenerate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void generates_data();
    void generates();
    void badStartValueGivesTheStartValueMessage_data();
    void badStartValueGivesTheStartValueMessage();
    void sizeZeroGivesTheStartValueMessage();
    void errorReportAnsweredNo();
    void errorReportAnsweredYesOpensTheReport();
    void reportLinkEncodesEveryText_data();
    void reportLinkEncodesEveryText();

private:
    void fill(std::uint8_t state);

    std::unique_ptr<TForm1> form;
    std::unique_ptr<ModalBoxAnswerer> watchdog;
    QList<QUrl> opened;
};

namespace {

const QString startValueMessage = QStringLiteral(
    "Im 1. Edit muss eine natürliche Zahl eingegeben werden, die größer als 0 und maximal 100 ist.\r"
    "Im 2. Edit muss eine Prozentangabe stehen.\r"
    "Im 3. Edit muss eine natürliche Zahl stehen.\r"
    "Im 4. Edit muss eine natürliche Zahl stehen, die größer oder gleich 0 ist.");

const QString unknownErrorQuestion = QStringLiteral(
    "Es ist ein unbekannter Fehler aufgetreten. Wollen Sie dem Autor eine E-Mail schreiben, in der Sie die "
    "Umstände schildern, unter denen der Fehler auftrat?");

} // namespace

void TestFormGenerate::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestFormGenerate::init()
{
    watchdog = std::make_unique<ModalBoxAnswerer>(Qt::Key_Escape, 3000);
    form = makeFormAtFullSpeed();
    opened.clear();
    form->openUrl = [this](const QUrl &url) {
        opened << url;
        return true;
    };
}

void TestFormGenerate::cleanup()
{
    form.reset();
    QCOMPARE(watchdog->count, 0);
    watchdog.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestFormGenerate::fill(std::uint8_t state)
{
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c)
            form->Cells.at(r, c) = state;
    }
}

void TestFormGenerate::generates_data()
{
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("alive");
    QTest::addColumn<QString>("edit1After");
    QTest::addColumn<QString>("edit2After");

    QTest::newRow("start values") << "50" << "50" << 50 << 1250 << "50" << "50";
    QTest::newRow("every cell") << "100" << "100" << 100 << 10000 << "100" << "100";
    QTest::newRow("rate 0") << "50" << "0" << 50 << 0 << "50" << "0";
    QTest::newRow("rate 101") << "50" << "101" << 50 << 1250 << "50" << "50";
    QTest::newRow("rate 999") << "20" << "999" << 20 << 200 << "20" << "50";
    QTest::newRow("rate -1") << "10" << "-1" << 10 << 50 << "10" << "50";
    QTest::newRow("one cell at 50 %") << "1" << "50" << 1 << 0 << "1" << "50";
    QTest::newRow("one cell at 51 %") << "1" << "51" << 1 << 1 << "1" << "51";
    QTest::newRow("4.5 to even") << "3" << "50" << 3 << 4 << "3" << "50";
    QTest::newRow("size 150") << "150" << "50" << 100 << 5000 << "100" << "50";
    QTest::newRow("hexadecimal rate") << "10" << "$1E" << 10 << 30 << "10" << "$1E";
}

void TestFormGenerate::generates()
{
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);
    QFETCH(int, n);
    QFETCH(int, alive);
    QFETCH(QString, edit1After);
    QFETCH(QString, edit2After);

    // Obstacles everywhere: the fill clears them inside rows and columns
    // 0..n, and places only live cells.
    fill(csTornado);
    form->Edit1->setText(edit1);
    form->Edit2->setText(edit2);
    form->Button1->click();

    QCOMPARE(int(form->CellsPerRow), n);
    QCOMPARE(countState(form->Cells, csAlive, 1, n), alive);
    QCOMPARE(countState(form->Cells, csEmpty, 0, n), (n + 1) * (n + 1) - alive);
    QCOMPARE(form->Cells.at(n + 1, 1), std::uint8_t(csTornado));
    QCOMPARE(form->Edit1->text(), edit1After);
    QCOMPARE(form->Edit2->text(), edit2After);
    QVERIFY(!form->StopRequested);

    // Painted, while the read-outs keep what they showed.
    QVERIFY(!form->PaintBox1->picture().isNull());
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan 0. Generation"));
    QCOMPARE(form->Label6->text(), QStringLiteral("momentan 50 % Bevölkerung"));
}

void TestFormGenerate::badStartValueGivesTheStartValueMessage_data()
{
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<int>("nAfter");
    QTest::addColumn<QString>("edit1After");

    QTest::newRow("size abc") << "abc" << "50" << 0 << "abc";
    QTest::newRow("size empty") << "" << "50" << 0 << "";
    QTest::newRow("rate empty") << "30" << "" << 30 << "30";
    QTest::newRow("rate abc") << "30" << "abc" << 30 << "30";
    QTest::newRow("rate with trailing blank") << "30" << "5 " << 30 << "30";
    QTest::newRow("rate bad after size 150") << "150" << "x" << 100 << "100";
}

void TestFormGenerate::badStartValueGivesTheStartValueMessage()
{
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);
    QFETCH(int, nAfter);
    QFETCH(QString, edit1After);

    fill(csOil);
    form->Edit1->setText(edit1);
    form->Edit2->setText(edit2);
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    form->Button1->click();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text.toUtf8(), startValueMessage.toUtf8());
    QCOMPARE(answerer.caption, QStringLiteral("Cellwright"));
    QCOMPARE(answerer.icon, QMessageBox::NoIcon);
    QCOMPARE(answerer.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(form->StopRequested);

    // Nothing cleared or painted; only the size may have been read.
    QCOMPARE(countState(form->Cells, csOil, TCellGrid::First, TCellGrid::Last), 104 * 104);
    QVERIFY(form->PaintBox1->picture().isNull());
    QCOMPARE(int(form->CellsPerRow), nAfter);
    QCOMPARE(form->Edit1->text(), edit1After);
    QCOMPARE(form->Edit2->text(), edit2);
    QVERIFY(opened.isEmpty());
}

void TestFormGenerate::sizeZeroGivesTheStartValueMessage()
{
    // 0 is a start value out of range like any other, whose line the message
    // has first; it is no unknown error.
    form->Edit1->setText(QStringLiteral("20"));
    form->Button1->click();
    const QImage before = form->PaintBox1->picture();
    const TCellGrid cellsBefore = form->Cells;

    form->Edit1->setText(QStringLiteral("0"));
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    form->Button1->click();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, startValueMessage);
    QVERIFY(answerer.text.startsWith(QStringLiteral("Im 1. Edit muss eine natürliche Zahl eingegeben werden, "
                                                    "die größer als 0")));
    QCOMPARE(answerer.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(form->StopRequested);
    QCOMPARE(int(form->CellsPerRow), 0);
    QCOMPARE(form->CellSize, 25u);
    QVERIFY(std::memcmp(&form->Cells, &cellsBefore, sizeof cellsBefore) == 0);
    QCOMPARE(form->PaintBox1->picture(), before);
    QVERIFY(opened.isEmpty());
}

void TestFormGenerate::errorReportAnsweredNo()
{
    ModalBoxAnswerer answerer(QStringLiteral("&Nein"));
    form->offerErrorReport();

    QCOMPARE(answerer.count, 1);
    verifyConfirmation(answerer, unknownErrorQuestion);
    QVERIFY(opened.isEmpty());
}

void TestFormGenerate::errorReportAnsweredYesOpensTheReport()
{
    // Whatever the edits hold goes into the body, encoded: no text can add a
    // recipient or a header.
    form->Edit1->setText(QStringLiteral("0"));
    form->Edit2->setText(QStringLiteral("5 &"));
    form->Edit3->setText(QStringLiteral("1&bcc=spy@example.org"));
    form->Edit4->setText(QStringLiteral("2?cc=x#y"));
    ModalBoxAnswerer answerer(QStringLiteral("&Ja"));
    form->offerErrorReport();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(opened.size(), 1);
    const QUrl &link = opened.first();
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QCOMPARE(link.path(), QStringLiteral(CELLWRIGHT_REPORT_ADDRESS));
    QCOMPARE(link.query(QUrl::FullyEncoded),
             QStringLiteral("subject=Hinweise%20zum%20Cellwright"
                            "&Body=Edit1%3A%200%20Edit2%3A%205%20%26%20Edit3%3A%201%26bcc%3Dspy%40example.org"
                            "%20Edit4%3A%202%3Fcc%3Dx%23y"));
}

void TestFormGenerate::reportLinkEncodesEveryText_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("body");

    QTest::newRow("start values") << QStringList{"50", "50", "0", "0"}
                                  << "Edit1%3A%2050%20Edit2%3A%2050%20Edit3%3A%200%20Edit4%3A%200";
    QTest::newRow("blanks and ampersands") << QStringList{"a b", "&", "&&", " "}
                                           << "Edit1%3A%20a%20b%20Edit2%3A%20%26%20Edit3%3A%20%26%26%20Edit4%3A%20%20";
    QTest::newRow("headers and fragments") << QStringList{"?to=x", "=", "#", "%41"}
                                           << "Edit1%3A%20%3Fto%3Dx%20Edit2%3A%20%3D%20Edit3%3A%20%23%20Edit4%3A%20%2541";
    QTest::newRow("line breaks and plus") << QStringList{"1\r\nBcc: x", "+", "ä", "€"}
                                          << "Edit1%3A%201%0D%0ABcc%3A%20x%20Edit2%3A%20%2B%20Edit3%3A%20%C3%A4"
                                             "%20Edit4%3A%20%E2%82%AC";
}

void TestFormGenerate::reportLinkEncodesEveryText()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, body);

    const QUrl link = errorReportLink(QStringLiteral("report@example.org"), edits);
    QVERIFY(link.isValid());
    QCOMPARE(QString::fromLatin1(link.toEncoded()),
             QStringLiteral("mailto:report@example.org?subject=Hinweise%20zum%20Cellwright&Body=") + body);

    // A mail program reading the link finds exactly the two fields, with the
    // texts as typed.
    const QUrlQuery query(link);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].first, QStringLiteral("subject"));
    QCOMPARE(items[0].second, QStringLiteral("Hinweise zum Cellwright"));
    QCOMPARE(items[1].first, QStringLiteral("Body"));
    QCOMPARE(items[1].second, QStringLiteral("Edit1: %1 Edit2: %2 Edit3: %3 Edit4: %4")
                                  .arg(edits[0], edits[1], edits[2], edits[3]));
}

QTEST_MAIN(TestFormGenerate)
#include "tst_form_generate.moc"

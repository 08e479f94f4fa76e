/*
 * Opens the program's modal message boxes for real and checks what they showed. A test creates a
 * ModalBoxAnswerer with the button or key to press, then makes the blocking call, runGuarded,
 * showMessage or confirm, and afterwards compares what the answerer recorded. Errors take the path
 * of an exception thrown inside runGuarded, while plain messages and confirmations are called
 * directly. The last test also exchanges the application's style to see whether the button order
 * follows the desktop.
 */
#include "app/dialogs/errordisplay.h"
#include "app/dialogs/messageboxes.h"
#include "app/program/applicationstyle.h"
#include "formtesting.h"
#include "modalboxanswerer.h"
#include "sim/field/errors.h"

#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QTest>

#include <stdexcept>

// The program's message boxes on screen: the error display with its full-stop
// rule, the plain message and the confirmation.
class TestErrorDisplay : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void errorIsShownWithFullStopRule_data();
    void errorIsShownWithFullStopRule();
    void otherExceptionsAreShownToo();
    void handlerWithoutErrorShowsNothing();
    void plainMessage();
    void confirmation_data();
    void confirmation();
    void confirmationKeepsItsButtonOrderOnEveryDesktop();
};

// Qt Test calls this after every test function and every data row, so a box left open fails the
// row that opened it instead of disturbing a later one.
void TestErrorDisplay::cleanup()
{
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestErrorDisplay::errorIsShownWithFullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // A full stop follows every last character after "." in character-code
    // order: letters, digits, "/", "?", umlauts.
    QTest::newRow("conversion") << "'abc' ist kein gültiger Integerwert"
                                << "'abc' ist kein gültiger Integerwert.";
    QTest::newRow("division") << "Gleitkommadivision durch Null" << "Gleitkommadivision durch Null.";
    QTest::newRow("digit") << "E/A-Fehler 5" << "E/A-Fehler 5.";
    QTest::newRow("question mark") << "Wirklich?" << "Wirklich?.";
    // "/" has code 47, one above the full stop's 46, so it is the lowest character that gets a
    // stop. The hyphen below, with 45, is the highest that gets none.
    QTest::newRow("slash") << "Pfad/" << "Pfad/.";
    QTest::newRow("umlaut") << "Grüß" << "Grüß.";
    QTest::newRow("full stop already") << "Ende." << "Ende.";
    QTest::newRow("exclamation mark") << "Achtung!" << "Achtung!";
    QTest::newRow("closing quote") << "Datei 'a'" << "Datei 'a'";
    QTest::newRow("comma") << "und," << "und,";
    QTest::newRow("hyphen") << "Zeile -" << "Zeile -";
    QTest::newRow("blank") << "Zeile " << "Zeile ";
    // There is no last character to compare here, and the text stays empty.
    QTest::newRow("empty") << "" << "";
}

void TestErrorDisplay::errorIsShownWithFullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    // The answerer has to exist before the call that opens the box: a modal box holds the thread
    // until it is answered, so nothing after runGuarded could do it.
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    runGuarded(nullptr, [&] { throw ConversionError(message); });
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, shown);
    QCOMPARE(answerer.caption, QStringLiteral("Cellwright"));
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QCOMPARE(answerer.buttons, QStringList{QStringLiteral("OK")});
}

void TestErrorDisplay::otherExceptionsAreShownToo()
{
    ModalBoxAnswerer answerer(Qt::Key_Return);
    runGuarded(nullptr, [] { throw std::runtime_error("Speicher voll"); });
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, QStringLiteral("Speicher voll."));
}

void TestErrorDisplay::handlerWithoutErrorShowsNothing()
{
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    int runs = 0;
    runGuarded(nullptr, [&] { ++runs; });
    // The event loop runs for 30 ms so that a box opened late, by a queued event, would still be
    // counted.
    QTest::qWait(30);
    QCOMPARE(runs, 1);
    QCOMPARE(answerer.count, 0);
}

void TestErrorDisplay::plainMessage()
{
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    // The carriage return must reach the box unchanged, not as a line feed or a blank.
    showMessage(nullptr, QStringLiteral("Zeile 1\rZeile 2"));
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, QStringLiteral("Zeile 1\rZeile 2"));
    QCOMPARE(answerer.caption, QStringLiteral("Cellwright"));
    QCOMPARE(answerer.icon, QMessageBox::NoIcon);
    QCOMPARE(answerer.buttons, QStringList{QStringLiteral("OK")});
}

void TestErrorDisplay::confirmation_data()
{
    QTest::addColumn<ModalBoxAnswerer::Answer>("answer");
    QTest::addColumn<bool>("yes");

    QTest::newRow("&Ja") << ModalBoxAnswerer::Answer(QStringLiteral("&Ja")) << true;
    QTest::newRow("&Nein") << ModalBoxAnswerer::Answer(QStringLiteral("&Nein")) << false;
    QTest::newRow("Enter takes the default") << ModalBoxAnswerer::Answer(Qt::Key_Return) << true;
    QTest::newRow("Escape") << ModalBoxAnswerer::Answer(Qt::Key_Escape) << false;
}

void TestErrorDisplay::confirmation()
{
    QFETCH(ModalBoxAnswerer::Answer, answer);
    QFETCH(bool, yes);

    ModalBoxAnswerer answerer(answer);
    QCOMPARE(confirm(nullptr, QStringLiteral("Wirklich?")), yes);
    QCOMPARE(answerer.count, 1);
    verifyConfirmation(answerer, QStringLiteral("Wirklich?"));
}

namespace {

// A desktop that puts the affirmative button last, as GNOME does.
class AffirmativeLastStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::GnomeLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The answer itself does not matter here; "&Nein" just closes the box so that its buttons can be
// read.
QStringList confirmationButtons()
{
    ModalBoxAnswerer answerer(QStringLiteral("&Nein"));
    confirm(nullptr, QStringLiteral("Wirklich?"));
    return answerer.buttons;
}

} // namespace

void TestErrorDisplay::confirmationKeepsItsButtonOrderOnEveryDesktop()
{
    // The first comparison proves that this style really turns the order round; without it the
    // second could pass with no effect of TApplicationStyle. The style stays set afterwards, which
    // reaches no other test as long as this one is declared last.
    QApplication::setStyle(new AffirmativeLastStyle);
    QCOMPARE(confirmationButtons(), QStringList({"&Nein", "&Ja"}));
    QApplication::setStyle(new TApplicationStyle(new AffirmativeLastStyle));
    QCOMPARE(confirmationButtons(), QStringList({"&Ja", "&Nein"}));
}

QTEST_MAIN(TestErrorDisplay)
#include "tst_errordisplay.moc"

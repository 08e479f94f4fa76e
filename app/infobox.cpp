#include "app/infobox.h"

#include "app/applicationtitle.h"
#include "app/errordisplay.h"
#include "app/windowfont.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWindow>

namespace {

// 47 lines: heading, underline, and eight numbered paragraphs.
QString licenceTerms()
{
    const QStringList lines = {
        QStringLiteral("LIZENZBEDINGUNGEN "),
        QStringLiteral("================="),
        QString(),
        QStringLiteral("1. Cellwright ist Freeware. Sie dürfen das Programm"),
        QStringLiteral("   frei an andere weitergeben und beliebig oft"),
        QStringLiteral("   kopieren, solange es stets zusammen mit seiner"),
        QStringLiteral("   Dokumentation weitergegeben wird und beides"),
        QStringLiteral("   unverändert bleibt."),
        QString(),
        QStringLiteral("2. Das Programm wird so, wie es ist, und ohne jede"),
        QStringLiteral("   Gewährleistung überlassen. Der Autor haftet nicht"),
        QStringLiteral("   für Schäden, gleich welcher Art, die durch die"),
        QStringLiteral("   Benutzung oder die Unbrauchbarkeit des Programms"),
        QStringLiteral("   entstehen. Für den Einsatz des Programms ist allein"),
        QStringLiteral("   der Anwender verantwortlich."),
        QString(),
        QStringLiteral("3. Wir raten dringend dazu, vor der Installation"),
        QStringLiteral("   neuer Software alle wichtigen Daten zu sichern."),
        QStringLiteral("   Unabhängig davon sollten Sicherungskopien"),
        QStringLiteral("   regelmäßig angelegt werden."),
        QString(),
        QStringLiteral("4. Das Programm wurde mit großer Sorgfalt"),
        QStringLiteral("   entwickelt und getestet. Wie bei jeder Software"),
        QStringLiteral("   können Fehler dennoch niemals vollständig"),
        QStringLiteral("   ausgeschlossen werden."),
        QString(),
        QStringLiteral("5. Gewerbliche Händler und Versender dürfen für das"),
        QStringLiteral("   Kopieren des Programms keinerlei Gebühr verlangen."),
        QStringLiteral("   Wer das Programm zusammen mit einem Buch verkaufen"),
        QStringLiteral("   oder einem Buch beilegen möchte, benötigt dafür"),
        QStringLiteral("   die Zustimmung des Autors."),
        QString(),
        QStringLiteral("6. Es ist nicht gestattet, die Software zu"),
        QStringLiteral("   disassemblieren, zu dekompilieren oder auf andere"),
        QStringLiteral("   Weise zurückzuentwickeln, noch die Software oder"),
        QStringLiteral("   ihre Dokumentation zu verändern."),
        QString(),
        QStringLiteral("7. Die in Programm und Dokumentation verwendeten"),
        QStringLiteral("   Produktnamen und Warenzeichen werden als Eigentum"),
        QStringLiteral("   ihrer jeweiligen Inhaber anerkannt."),
        QString(),
        QStringLiteral("8. Sollte eine dieser Bestimmungen ganz oder"),
        QStringLiteral("   teilweise unwirksam sein oder werden, so bleibt"),
        QStringLiteral("   die Gültigkeit der übrigen Bestimmungen davon"),
        QStringLiteral("   unberührt. An die Stelle der unwirksamen"),
        QStringLiteral("   Bestimmung tritt diejenige wirksame Regelung, die"),
        QStringLiteral("   ihrem Sinn und Zweck am nächsten kommt."),
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TInfoBox::TInfoBox(QWidget *mainWindow)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_mainWindow(mainWindow)
{
    // A top-level window of its own rather than a child of the main window:
    // disabling a widget disables its child windows too.
    setObjectName(QStringLiteral("InfoBox"));
    setWindowTitle(QStringLiteral("Info"));
    setFont(windowFont());
    setFixedSize(451, 255);
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(367, 4, 75, 25);
    OKButton->setDefault(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 37, 433, 209);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(licenceTerms());

    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setTextFormat(Qt::PlainText);
    InfoLabel->move(8, 8);

    setTabOrder(OKButton, Memo1);

    connect(OKButton, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { OKButtonClick(); }); });

    FormCreate();
}

void TInfoBox::FormCreate()
{
    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::Window, m_mainWindow->palette().color(QPalette::Window));
    setPalette(boxPalette);
    setAutoFillBackground(true);
}

void TInfoBox::ShowInfo(const QString &name, const QString &version)
{
    if (!m_placed) {
        const QScreen *screen = m_mainWindow->screen();
        QRect placed = rect();
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
        m_placed = true;
    }
    // Kept above the main window, which the user cannot use meanwhile.
    if (QWindow *mainHandle = m_mainWindow->window()->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(mainHandle);
    }
    show();
    activateWindow();
    raise();

    m_mainWindow->setEnabled(false);

    InfoLabel->setText(name + QStringLiteral(" - Version ") + version + QLatin1Char('\n') + copyrightNotice());
    InfoLabel->adjustSize();
}

void TInfoBox::OKButtonClick()
{
    close();
}

void TInfoBox::FormClose()
{
    m_mainWindow->setEnabled(true);
}

void TInfoBox::closeEvent(QCloseEvent *event)
{
    runGuarded(this, [this] { FormClose(); });
    event->accept();
}

void TInfoBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // "OK" is the default button, wherever the focus is.
        OKButton->click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

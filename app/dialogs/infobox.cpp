#include "app/dialogs/infobox.h"

#include "app/dialogs/errordisplay.h"
#include "app/program/applicationtitle.h"
#include "app/program/windowfont.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWindow>

namespace {

// The terms are the LICENSE file at the top of the source tree, built into
// the program as a resource, so the window and the file always agree. The
// file ends with a line break, the shown text with its last line. A resource
// linked into the program always opens.
QString licenceTerms()
{
    QFile file(QStringLiteral(":/LICENSE"));
    file.open(QIODevice::ReadOnly);
    QString terms = QString::fromUtf8(file.readAll());
    if (terms.endsWith(QLatin1Char('\n'))) {
        terms.chop(1);
    }
    return terms;
}

} // namespace

TInfoBox::TInfoBox(QWidget *mainWindow, const QColor &windowColour)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_mainWindow(mainWindow)
{
    // A top-level window of its own rather than a child of the main window:
    // disabling a widget disables its child windows too.
    setObjectName(QStringLiteral("InfoBox"));
    setWindowTitle(QStringLiteral("Info"));
    // F1 here opens the help on this page.
    setProperty("helpPage", QStringLiteral("info.html"));
    setFont(windowFont());
    setFixedSize(451, 255);
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(367, 4, 75, 25);
    OKButton->setDefault(true);

    // Between the label and "OK", where the label's two lines leave room.
    HelpButton = new QPushButton(QStringLiteral("Hilfe"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    HelpButton->setGeometry(286, 4, 75, 25);
    HelpButton->setAutoDefault(false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 37, 433, 209);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(licenceTerms());
    Memo1->setAccessibleName(QStringLiteral("Lizenz"));

    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setTextFormat(Qt::PlainText);
    InfoLabel->move(8, 8);

    setTabOrder(OKButton, HelpButton);
    setTabOrder(HelpButton, Memo1);

    connect(OKButton, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { OKButtonClick(); }); });
    connect(HelpButton, &QPushButton::clicked, this, &TInfoBox::helpRequested);

    FormCreate(windowColour);
}

void TInfoBox::FormCreate(const QColor &windowColour)
{
    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::Window, windowColour);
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

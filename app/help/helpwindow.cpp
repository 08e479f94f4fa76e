#include "app/help/helpwindow.h"

#include "app/help/helpbrowser.h"
#include "app/program/windowfont.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString firstPage = QStringLiteral("index.html");

} // namespace

THelpWindow::THelpWindow(const QMenu &menu)
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Hilfe"));
    setFont(windowFont());
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    BackButton = new QPushButton(QStringLiteral("Zurück"), this);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    BackButton->setEnabled(false);
    ForwardButton = new QPushButton(QStringLiteral("Vor"), this);
    ForwardButton->setObjectName(QStringLiteral("ForwardButton"));
    ForwardButton->setEnabled(false);

    Contents = new QTextBrowser(this);
    Contents->setObjectName(QStringLiteral("HelpContents"));
    // Its links open in the pages beside it.
    Contents->setOpenLinks(false);
    Contents->setAccessibleName(QStringLiteral("Inhalt der Hilfe"));
    Pages = new THelpBrowser(menu, this);
    Pages->setAccessibleName(QStringLiteral("Hilfeseite"));

    auto *splitter = new QSplitter(this);
    splitter->addWidget(Contents);
    splitter->addWidget(Pages);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({190, 570});

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BackButton);
    buttons->addWidget(ForwardButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

    connect(Contents, &QTextBrowser::anchorClicked, Pages, [this](const QUrl &url) { Pages->setSource(url); });
    connect(Pages, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
    connect(Pages, &QTextBrowser::forwardAvailable, ForwardButton, &QPushButton::setEnabled);
    connect(BackButton, &QPushButton::clicked, Pages, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, Pages, &QTextBrowser::forward);
    connect(Pages, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(QStringLiteral("Hilfe – ") + Pages->documentTitle()); });

    // The pages are loaded when the window is first shown, not at start.
    resize(800, 580);
}

QUrl THelpWindow::pageUrl(const QString &page)
{
    return QUrl(QStringLiteral("qrc:/hilfe/") + page);
}

void THelpWindow::showPage(const QString &page)
{
    // A modal dialog would block a window that is not modal itself.
    const QWidget *dialog = QApplication::activeModalWidget();
    const Qt::WindowModality modality = dialog && dialog != this ? Qt::ApplicationModal : Qt::NonModal;
    if (modality != windowModality()) {
        hide();
        setWindowModality(modality);
    }
    if (Contents->source().isEmpty())
        Contents->setSource(pageUrl(QStringLiteral("inhalt.html")));
    Pages->setSource(pageUrl(page.isEmpty() ? firstPage : page));
    if (!isVisible()) {
        QRect placed = rect();
        placed.moveCenter(screen()->availableGeometry().center());
        move(placed.topLeft());
    }
    show();
    raise();
    activateWindow();
}

void THelpWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

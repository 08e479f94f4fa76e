#include "app/help/helpbrowser.h"

#include "app/window/shortcutlist.h"
#include "sim/field/cellgrid.h"
#include "sim/field/patternlibrary.h"
#include "view/colours.h"

#include <QFile>
#include <QMenu>
#include <QPainter>

#include <optional>

namespace {

// The help's look, beside the pages' own markup.
const char *const helpStyleSheet = R"(
h1 { font-size: x-large; color: #11406f; }
h2 { font-size: large; color: #11406f; }
table { border-collapse: collapse; }
th { background-color: #dde6f0; text-align: left; }
td, th { padding: 3px 6px; }
code { font-family: monospace; }
)";

// Edges of a picture's cells, in pixels.
constexpr int pictureCellSize = 9;

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

void addMenuRows(const QMenu &menu, int depth, QString &rows)
{
    const QString indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;").repeated(depth);
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator()) {
            rows += QStringLiteral("<tr><td colspan=\"2\"><hr/></td></tr>\n");
            continue;
        }
        QString caption = action->text();
        caption.remove(QLatin1Char('&'));
        rows += QStringLiteral("<tr><td>%1%2</td><td>%3</td></tr>\n")
                    .arg(indent, escaped(caption), escaped(shortcutText(action->shortcuts())));
        if (const QMenu *submenu = action->menu())
            addMenuRows(*submenu, depth + 1, rows);
    }
}

} // namespace

THelpBrowser::THelpBrowser(const QMenu &menu, QWidget *parent)
    : QTextBrowser(parent), m_menu(menu)
{
    setObjectName(QStringLiteral("HelpPages"));
    document()->setDefaultStyleSheet(QString::fromUtf8(helpStyleSheet));
    setOpenExternalLinks(true);
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() == QLatin1String("objekt")) {
        const QImage picture = objectPicture(name.path());
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    if (type == QTextDocument::HtmlResource && name.scheme() == QLatin1String("qrc")) {
        QFile page(QLatin1Char(':') + name.path());
        if (!page.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(page.readAll());
        text.replace(QStringLiteral("<!--MENÜ-->"), menuTable(m_menu));
        text.replace(QStringLiteral("<!--TASTEN-->"), shortcutTable());
        return text;
    }
    return QTextBrowser::loadResource(type, name);
}

QString THelpBrowser::menuTable(const QMenu &menu)
{
    QString rows = QStringLiteral("<tr><th>Menüpunkt</th><th>Tasten</th></tr>\n");
    addMenuRows(menu, 0, rows);
    return rows;
}

QString THelpBrowser::shortcutTable()
{
    QString rows = QStringLiteral("<tr><th>Tasten</th><th>Wirkung</th></tr>\n");
    for (const ShortcutEntry &entry : shortcutList()) {
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
                    .arg(escaped(shortcutText(entry.keys)), escaped(entry.description));
    }
    return rows;
}

QImage THelpBrowser::objectPicture(const QString &name)
{
    std::optional<Pattern> object;
    if (name == QLatin1String("Blinker"))
        object = Pattern::fromRows({QStringLiteral("O"), QStringLiteral("O"), QStringLiteral("O")});
    for (const LibraryObject &library : patternLibrary()) {
        if (library.caption == name)
            object = library.pattern;
    }
    if (!object)
        return {};

    // One empty cell around the object, with the frames "Umrandung" draws,
    // in the default colours.
    const int s = pictureCellSize;
    QImage picture((object->width() + 2) * s + 1, (object->height() + 2) * s + 1, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (int row = -1; row <= object->height(); ++row) {
        for (int column = -1; column <= object->width(); ++column) {
            const bool inside = row >= 0 && row < object->height() && column >= 0 && column < object->width();
            const TCellState state = inside && object->at(row, column) == csAlive ? csAlive : csEmpty;
            painter.fillRect((column + 1) * s + 1, (row + 1) * s + 1, s - 1, s - 1,
                             toQColor(DefaultStateColours[state]));
        }
    }
    return picture;
}

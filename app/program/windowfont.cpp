#include "app/program/windowfont.h"

#include <QFontDatabase>
#include <QStringList>

QFont windowFont()
{
    // Liberation Sans and Arimo share Arial's widths, which come closest to
    // MS Sans Serif's; DejaVu Sans is wider but always there on Debian.
    static const QStringList candidates = {
        QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
        QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"),
    };
    const QStringList installed = QFontDatabase::families();
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    for (const QString &family : candidates) {
        if (installed.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPixelSize(11);
    return font;
}

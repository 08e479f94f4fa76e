/*
 * Joins the texts into one body, percent-encodes address, subject and body separately, and parses
 * the joined bytes as a link that is already encoded.
 */
#include "app/window/reportlink.h"

QUrl errorReportLink(const QString &address, const QStringList &editTexts)
{
    QString body;
    for (qsizetype i = 0; i < editTexts.size(); ++i) {
        if (i > 0)
            body += QLatin1Char(' ');
        body += QStringLiteral("Edit%1: ").arg(i + 1) + editTexts[i];
    }
    // The "@" is exempt from the encoding.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(address, "@")
                            + "?subject=" + QUrl::toPercentEncoding(QStringLiteral("Hinweise zum Cellwright"))
                            + "&Body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

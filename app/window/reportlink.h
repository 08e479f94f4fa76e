#pragma once

#include <QStringList>
#include <QUrl>

// The "mailto:" link that offers an error report to the program's maintainer:
// the subject "Hinweise zum Cellwright" and a body that lists the texts of the
// four start-value edits ("Edit1: <text> Edit2: <text> ..."). Every text is
// percent-encoded, so nothing typed into an edit can add recipients or
// header fields to the mail.
QUrl errorReportLink(const QString &address, const QStringList &editTexts);

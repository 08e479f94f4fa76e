/*
 * Installs Qt's German texts and sets the German default locale first, so that the locale holds
 * even when the texts cannot be loaded.
 */
#include "app/program/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installGermanTranslations(QCoreApplication &application)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The application, as parent, deletes it.
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

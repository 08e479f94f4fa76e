#pragma once

class QCoreApplication;

// Makes Qt's own parts speak German whatever the user's locale is: installs
// Qt's German texts (standard dialogs, edit menus) from the system's Qt
// translations and makes German (Germany) the default locale, in which Qt's
// dialogs show sizes, dates and file types. The program's own read-outs keep
// the decimal separator of the user's locale (numbers::formatGeneral).
// Returns false when the translations are not installed; Qt's texts then
// stay English.
bool installGermanTranslations(QCoreApplication &application);

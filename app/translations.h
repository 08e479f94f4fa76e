#pragma once

class QCoreApplication;

// Installs Qt's own German texts (standard dialogs, edit menus) from the
// system's Qt translations. The program speaks German whatever the user's
// locale is. Returns false when the translations are not installed; Qt's
// texts then stay English.
bool installGermanTranslations(QCoreApplication &application);

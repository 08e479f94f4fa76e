#pragma once

#include <QString>

// The program's title: its task-bar entry and the caption of its error and
// message boxes.
inline QString applicationTitle()
{
    return QStringLiteral("Cellwright");
}

// The copyright notice of the main window and of the info window.
inline QString copyrightNotice()
{
    return QStringLiteral("© 2025 Die Cellwright-Autoren");
}

// The id under which the desktop knows the program: its desktop entry, icon,
// AppStream file and MIME types are named after it.
inline QString desktopId()
{
    return QStringLiteral("org.cellwright.Cellwright");
}

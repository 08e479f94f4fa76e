#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// What assistive technology sees of the views that Qt knows nothing of: the
// gauge as a progress bar with its value, the population chart as a chart
// whose value is the current number of live cells, the results chart of an
// experiment series as a chart that lists its values, and the drawing surface
// of the field as a graphic (its name and description are set by the window
// that shows it). A factory for QAccessible::installFactory.
QAccessibleInterface *accessibleView(const QString &className, QObject *object);

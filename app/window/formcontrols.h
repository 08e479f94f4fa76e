#pragma once

// The main window's controls, each made with its object name at its fixed
// place, as the window lays them out by hand.

#include <QString>
#include <QWidget>

#include <utility>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRect;
class TColourBox;

template <typename Widget, typename... Arguments>
Widget *createNamed(QWidget *parent, const char *name, Arguments &&...arguments)
{
    auto *widget = new Widget(std::forward<Arguments>(arguments)..., parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Labels take the size of their caption, at their place, also when it
// changes (setCaption).
QLabel *label(QWidget *parent, const char *name, int left, int top, const QString &caption);
void setCaption(QLabel *label, const QString &caption);

QPushButton *button(QWidget *parent, const char *name, const QRect &geometry, const QString &caption);

// The hint is shown in the status bar while the pointer rests on the edit;
// a maxLength of 0 leaves the length free.
QLineEdit *edit(QWidget *parent, const char *name, const QRect &geometry, const QString &text, int maxLength,
                const QString &hint);

QCheckBox *checkBox(QWidget *parent, const char *name, const QRect &geometry, const QString &caption,
                    bool checked);

// A colour box of 20 × 21 pixels; `tag` says which colour it stands for.
TColourBox *colourBox(QWidget *parent, const char *name, int left, int top, int tag);

// A raised panel of the left column, 329 × 81 pixels at `top`.
QFrame *panel(QWidget *parent, const char *name, int top);

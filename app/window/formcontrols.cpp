/*
 * Each function builds one child widget through createNamed, which passes the parent as the last
 * constructor argument and sets the object name, and then gives it its fixed place and look. The
 * parent owns the widget through Qt's object tree, so callers keep plain pointers and need not
 * delete them. No layout is involved: the coordinates are pixels relative to the parent.
 */
#include "app/window/formcontrols.h"

#include "app/window/colourbox.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLabel *label(QWidget *parent, const char *name, int left, int top, const QString &caption)
{
    auto *label = createNamed<QLabel>(parent, name, caption);
    // Qt would otherwise guess the format from the text, and a caption containing a tag such as
    // <b> would lose those characters.
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

void setCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    // Without a layout, setText leaves the geometry alone, so a longer caption would be cut off at
    // the old width.
    label->adjustSize();
}

QPushButton *button(QWidget *parent, const char *name, const QRect &geometry, const QString &caption)
{
    auto *button = createNamed<QPushButton>(parent, name, caption);
    button->setGeometry(geometry);
    return button;
}

QLineEdit *edit(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                int maxLength, const QString &hint)
{
    auto *edit = createNamed<QLineEdit>(parent, name, text);
    edit->setGeometry(geometry);
    // QLineEdit would take 0 literally and cut the text to nothing. A positive limit also shortens
    // the text already set above.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setStatusTip(hint);
    return edit;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QRect &geometry, const QString &caption,
                    bool checked)
{
    auto *box = createNamed<QCheckBox>(parent, name, caption);
    box->setGeometry(geometry);
    box->setChecked(checked);
    return box;
}

TColourBox *colourBox(QWidget *parent, const char *name, int left, int top, int tag)
{
    auto *box = createNamed<TColourBox>(parent, name, tag);
    box->setGeometry(left, top, 20, 21);
    return box;
}

QFrame *panel(QWidget *parent, const char *name, int top)
{
    auto *panel = createNamed<QFrame>(parent, name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(8, top, 329, 81);
    return panel;
}

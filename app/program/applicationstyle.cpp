#include "app/program/applicationstyle.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

void drawFocusFrame(QPainter *painter, const QRect &rect, const QColor &background)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(background.lightness() < 128 ? Qt::white : Qt::black, 1, Qt::DotLine));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace

int TApplicationStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    if (hint == SH_DialogButtonLayout)
        return QDialogButtonBox::WinLayout;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void TApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    switch (element) {
    case PE_FrameFocusRect: {
        // Check boxes ask for this frame whenever they have the focus; some
        // styles draw it only after a key moved the focus.
        const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option);
        const QColor background = focus && focus->backgroundColor.isValid()
            ? focus->backgroundColor
            : option->palette.color(widget ? widget->backgroundRole() : QPalette::Button);
        drawFocusFrame(painter, option->rect, background);
        return;
    }
    case PE_FrameLineEdit:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (option->state & State_HasFocus)
            drawFocusFrame(painter, option->rect.adjusted(2, 2, -2, -2), option->palette.color(QPalette::Base));
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void TApplicationStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Some styles, Fusion among them, show a push button's focus only as a
    // tint of its edge, if at all.
    if (element == CE_PushButton && (option->state & State_HasFocus)) {
        drawFocusFrame(painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                       option->palette.color(QPalette::Button));
    }
}

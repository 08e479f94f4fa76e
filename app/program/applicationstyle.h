#pragma once

#include <QProxyStyle>

// The desktop's own look, with two changes:
// - dialog buttons always stand in the order the program names them: "&Ja"
//   before "&Nein", "OK" before "Abbrechen", whatever order the desktop
//   prefers;
// - the control with the keyboard focus always shows it plainly, the
//   Windows way: a dotted frame inside buttons and edits and around the
//   caption of check boxes, black or white, whichever stands out from the
//   control's background; also when the focus came by mouse or from the
//   program, where the desktop's style may show none.
class TApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

#pragma once

#include <QProxyStyle>

// The desktop's own look, except that dialog buttons always stand in the
// order the program names them: "&Ja" before "&Nein", "OK" before
// "Abbrechen", whatever order the desktop prefers.
class TApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

#pragma once

#include <QWidget>

class QLabel;

// A status bar with two sunken text panels: panel 0 of a fixed width from the
// left edge, panel 1 from there to the right end. Unlike QStatusBar it keeps
// no space above the panels, so a line of the system font fits a bar only 19
// pixels high.
class TStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit TStatusBar(int firstPanelWidth, QWidget *parent = nullptr);

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);

private:
    QLabel *m_panels[2];
};
